<resources>
	<resource name="mgame_l09_map" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="socket_1" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 272 420 -5"/>
		<geometry name="socket_2" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 512 420 -5"/>
		<geometry name="socket_3" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 752 420 -5"/>
		<geometry name="1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 272 420 -10"/>
		<geometry name="2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 512 420 -10"/>
		<geometry name="3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 752 420 -10"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 930 160 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="A click on the middle disc turns it a quarter to the left. The left disc turns to the right and the middle one to the left; the right disc turns to the left and the left one to the right. Make every arrow point up." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
