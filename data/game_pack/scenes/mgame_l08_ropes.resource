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
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
	</resource>
</resources>
