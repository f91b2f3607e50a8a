<resources>
	<resource name="mgame_l36_handle" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="mark" model="demo.plain" color="0.9 0.75 0.2 1" local="24 0 0 0 40 0 0 0 1 400 660 -40"/>
		<object name="ring_1" motion="mg.turn" local="1 0 0 0 1 0 0 0 1 400 420 -10">
			<geometry name="disc" model="mg.disc" color="0.35 0.3 0.25 1" local="340 0 0 0 340 0 0 0 1 0 0 0"/>
			<geometry name="bar" model="demo.plain" color="0.85 0.8 0.7 1" local="24 0 0 0 340 0 0 0 1 0 0 -1"/>
		</object>
		<object name="ring_2" motion="mg.turn" local="1 0 0 0 1 0 0 0 1 400 420 -20">
			<geometry name="disc" model="mg.disc" color="0.5 0.42 0.3 1" local="240 0 0 0 240 0 0 0 1 0 0 0"/>
			<geometry name="bar" model="demo.plain" color="0.2 0.15 0.1 1" local="24 0 0 0 240 0 0 0 1 0 0 -1"/>
		</object>
		<object name="ring_3" motion="mg.turn" local="1 0 0 0 1 0 0 0 1 400 420 -30">
			<geometry name="disc" model="mg.disc" color="0.65 0.55 0.4 1" local="140 0 0 0 140 0 0 0 1 0 0 0"/>
			<geometry name="bar" model="demo.plain" color="0.95 0.9 0.8 1" local="24 0 0 0 140 0 0 0 1 0 0 -1"/>
		</object>
		<geometry name="window_1" model="mg.push_window" color="1 0.85 0.3 0.6" local="340 0 0 0 340 0 0 0 1 400 420 -10.5"/>
		<geometry name="window_2" model="mg.push_window" color="1 0.85 0.3 0.6" local="210.3136 115.6209 0 -115.6209 210.3136 0 0 0 1 400 420 -20.5"/>
		<geometry name="window_3" model="mg.push_window" color="1 0.85 0.3 0.6" local="140 0 0 0 140 0 0 0 1 400 420 -30.5"/>
		<geometry name="slot" model="demo.plain" color="0.15 0.12 0.1 1" local="60 0 0 0 260 0 0 0 1 780 420 -5"/>
		<geometry name="handle" marker="push" model="demo.plain" color="0.75 0.2 0.15 1" collision="demo.square" motion="mg.handle" local="110 0 0 0 70 0 0 0 1 780 470 -10"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Push the red handle while the turning ring's bar is in its lit window, just before the yellow mark: the ring stops at the mark. Stop the outer ring, then the middle one, then the inner one; a push at the wrong moment lets the last stopped ring go again." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
