<resources>
	<resource name="mgame_l08_ropes" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="border" model="demo.plain" color="0.35 0.25 0.15 0.6" collision="demo.square" local="724 0 0 0 560 0 0 0 1 512 400 0"/>
		<object name="nails">
			<geometry name="nail_0" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 762 400 -200"/>
			<geometry name="nail_1" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 740.386 501.684 -200"/>
			<geometry name="nail_2" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 679.283 585.786 -200"/>
			<geometry name="nail_3" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 589.254 637.764 -200"/>
			<geometry name="nail_4" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 485.868 648.63 -200"/>
			<geometry name="nail_5" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 387 616.506 -200"/>
			<geometry name="nail_6" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 309.746 546.946 -200"/>
			<geometry name="nail_7" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 267.463 451.978 -200"/>
			<geometry name="nail_8" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 267.463 348.022 -200"/>
			<geometry name="nail_9" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 309.746 253.054 -200"/>
			<geometry name="nail_10" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 387 183.494 -200"/>
			<geometry name="nail_11" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 485.868 151.37 -200"/>
			<geometry name="nail_12" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 589.254 162.236 -200"/>
			<geometry name="nail_13" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 679.283 214.214 -200"/>
			<geometry name="nail_14" model="demo.plain" color="0.75 0.75 0.8 1" collision="demo.square" local="28 0 0 0 28 0 0 0 1 740.386 298.316 -200"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Drag the nails until no two threads cross." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
