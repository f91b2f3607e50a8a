<resources>
	<resource name="mgame_l27_books" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="wall" model="demo.plain" color="0.35 0.24 0.16 1" local="780 0 0 0 260 0 0 0 1 512 390 0"/>
		<object name="click_1" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 197 400 -10">
			<geometry name="look" model="demo.plain" color="0.72 0.22 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_2" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 287 400 -10">
			<geometry name="look" model="demo.plain" color="0.2 0.45 0.7 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_3" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 377 400 -10">
			<geometry name="look" model="demo.plain" color="0.25 0.6 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_4" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 467 400 -10">
			<geometry name="look" model="demo.plain" color="0.8 0.6 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_5" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 557 400 -10">
			<geometry name="look" model="demo.plain" color="0.5 0.3 0.65 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_6" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 647 400 -10">
			<geometry name="look" model="demo.plain" color="0.7 0.4 0.25 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_7" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 737 400 -10">
			<geometry name="look" model="demo.plain" color="0.25 0.55 0.6 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="click_8" motion="mg.shelf" collision="demo.square" local="60 0 0 0 160 0 0 0 1 827 400 -10">
			<geometry name="look" model="demo.plain" color="0.75 0.3 0.45 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="shelf_edge" model="demo.plain" color="0.5 0.33 0.2 1" local="800 0 0 0 70 0 0 0 1 512 295 -20"/>
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 925 158 -40"/>
	</resource>
</resources>
