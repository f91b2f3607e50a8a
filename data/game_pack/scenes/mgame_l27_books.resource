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
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 925 158 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="A click on a book moves it and some others in or out. Put every book in." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
