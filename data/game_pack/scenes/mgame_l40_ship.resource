<resources>
	<resource name="mgame_l40_ship" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="shore" model="demo.plain" color="0.8 0.7 0.45 1" local="720 0 0 0 320 0 0 0 1 512 420 0"/>
		<geometry name="area" model="demo.plain" color="0.2 0.45 0.7 1" collision="demo.square" local="600 0 0 0 120 0 0 0 1 512 420 -2"/>
		<geometry name="finish" model="demo.plain" color="0.3 0.75 0.4 1" collision="demo.square" local="50 0 0 0 120 0 0 0 1 787 420 -4"/>
		<object name="ship" collision="mg.ship" local="1 0 0 0 1 0 0 0 1 262 420 -10">
			<geometry name="hull" model="demo.plain" color="0.5 0.28 0.12 1" local="80 0 0 0 28 0 0 0 1 0 -11 0"/>
			<geometry name="mast" model="demo.plain" color="0.3 0.18 0.08 1" local="6 0 0 0 56 0 0 0 1 0 17 -1"/>
			<geometry name="sail" model="demo.plain" color="0.96 0.95 0.9 1" local="34 0 0 0 36 0 0 0 1 -4 22 -2"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Hold the ship with the button and point where it should sail, along the channel to the finish." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
