<resources>
	<resource name="screen_guide" type="resource_scene">
		<object name="book" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 410 10">
			<geometry name="picture" model="demo.ui_book" local="800 0 0 0 600 0 0 0 1 0 0 0"/>
		</object>
		<object name="footer" motion="demo.window" local="1 0 0 0 1 0 0 0 1 0 0 5">
			<geometry name="picture" model="controls.panel" local="1024 0 0 0 118 0 0 0 1 0 0 0"/>
		</object>
		<object name="root">
			<object name="chapter_list">
				<text name="title" font_id="0" text_color="0.31 0.22 0.13 1" ignore_rect="true" text_id="demo\story\contents" local="1 0 0 0 1 0 0 0 1 178 616 -1"/>
				<button_text name="list_1" model="controls.item" font_id="1" normal_font="1" selected_font="1" normal_c="0.31 0.22 0.13 1" selected_c="0.75 0.19 0.19 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 208 556 -1"/>
				<button_text name="list_2" model="controls.item" font_id="1" normal_font="1" selected_font="1" normal_c="0.31 0.22 0.13 1" selected_c="0.75 0.19 0.19 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 208 496 -1"/>
				<button_text name="list_3" model="controls.item" font_id="1" normal_font="1" selected_font="1" normal_c="0.31 0.22 0.13 1" selected_c="0.75 0.19 0.19 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 208 436 -1"/>
			</object>
			<object name="chapter">
				<text name="chapter_name" font_id="0" text_color="0.31 0.22 0.13 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 178 616 -1"/>
				<text name="text" font_id="1" text_color="0.31 0.22 0.13 1" model="controls.book_page" alignment="lt" text="" local="1 0 0 0 1 0 0 0 1 178 148 -1"/>
				<text name="page_number" font_id="1" text_color="0.31 0.22 0.13 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 840 180 -1"/>
				<object name="page_1">
					<geometry name="pic_1" model="demo.ui_slot" collision="demo.square" local="280 0 0 0 210 0 0 0 1 696 420 -1"/>
				</object>
				<object name="page_2">
					<geometry name="pic_1" model="demo.ui_slot" collision="demo.square" local="240 0 0 0 180 0 0 0 1 696 520 -1"/>
					<geometry name="pic_2" model="demo.ui_slot" collision="demo.square" local="240 0 0 0 180 0 0 0 1 696 310 -1"/>
				</object>
				<object name="page_3">
					<geometry name="pic_1" model="demo.ui_slot" collision="demo.square" local="180 0 0 0 135 0 0 0 1 696 570 -1"/>
					<geometry name="pic_2" model="demo.ui_slot" collision="demo.square" local="180 0 0 0 135 0 0 0 1 696 420 -1"/>
					<geometry name="pic_3" model="demo.ui_slot" collision="demo.square" local="180 0 0 0 135 0 0 0 1 696 270 -1"/>
				</object>
				<object name="page_4">
					<geometry name="pic_1" model="demo.ui_slot" collision="demo.square" local="150 0 0 0 112 0 0 0 1 616 500 -1"/>
					<geometry name="pic_2" model="demo.ui_slot" collision="demo.square" local="150 0 0 0 112 0 0 0 1 776 500 -1"/>
					<geometry name="pic_3" model="demo.ui_slot" collision="demo.square" local="150 0 0 0 112 0 0 0 1 616 360 -1"/>
					<geometry name="pic_4" model="demo.ui_slot" collision="demo.square" local="150 0 0 0 112 0 0 0 1 776 360 -1"/>
				</object>
			</object>
		</object>
		<button name="to_list" marker="*" model="controls.button" local="140 0 0 0 44 0 0 0 1 200 100 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\contents" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.3 -0.2 -1"/>
		</button>
		<button name="prev" marker="*" model="controls.button" local="140 0 0 0 44 0 0 0 1 400 100 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\previous" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.25 -0.2 -1"/>
		</button>
		<button name="next" marker="*" model="controls.button" local="140 0 0 0 44 0 0 0 1 600 100 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\next" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.16 -0.2 -1"/>
		</button>
		<button name="ok" marker="*" model="controls.button" local="140 0 0 0 44 0 0 0 1 820 100 0">
			<text name="label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\close" local="0.00714 0 0 0 0.0227 0 0 0 1 -0.2 -0.2 -1"/>
		</button>
		<geometry name="pic_anim" model="demo.ui_zoom" motion="demo.zoom" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 410 -20"/>
	</resource>
</resources>
