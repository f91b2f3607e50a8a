<resources>
	<resource name="diary" type="resource_scene">
		<object name="book" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 410 10">
			<geometry name="picture" model="demo.ui_book" local="760 0 0 0 570 0 0 0 1 0 0 0"/>
		</object>
		<object name="pages" visible="0">
			<object name="page_chest" motion="demo.book">
				<geometry name="picture" model="demo.pic_page_chest" local="300 0 0 0 225 0 0 0 1 0 30 0"/>
			</object>
			<object name="page_lamp" motion="demo.book">
				<geometry name="picture" model="demo.pic_page_lamp" local="300 0 0 0 225 0 0 0 1 0 30 0"/>
			</object>
		</object>
		<object name="left" local="1 0 0 0 1 0 0 0 1 340 410 0">
			<object name="sand" motion="demo.book">
				<geometry name="picture" model="demo.pic_sand" local="330 0 0 0 490 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<object name="right" local="1 0 0 0 1 0 0 0 1 684 410 0">
			<object name="sea" motion="demo.book">
				<geometry name="picture" model="demo.pic_sea" local="330 0 0 0 490 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<button name="nav_l" model="controls.button" local="140 0 0 0 44 0 0 0 1 250 150 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\previous" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.25 -0.2 -1"/>
		</button>
		<button name="nav_r" model="controls.button" local="140 0 0 0 44 0 0 0 1 774 150 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\next" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.16 -0.2 -1"/>
		</button>
		<button name="close" marker="back" model="controls.button" local="140 0 0 0 44 0 0 0 1 512 150 0"/>
		<text name="close_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\common\back" local="1 0 0 0 1 0 0 0 1 490 142 -1"/>
	</resource>
</resources>
