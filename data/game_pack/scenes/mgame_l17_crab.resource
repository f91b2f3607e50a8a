<resources>
	<resource name="mgame_l17_crab" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="left_plate" model="demo.plain" color="0.3 0.25 0.22 1" local="400 0 0 0 200 0 0 0 1 310 400 0"/>
		<geometry name="right_plate" model="demo.plain" color="0.3 0.25 0.22 1" local="400 0 0 0 200 0 0 0 1 714 400 0"/>
		<object name="l17_l_b1" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 160 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_l_b2" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 260 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_l_b3" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 360 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_l_b4" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 460 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_r_b1" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 564 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_r_b2" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 664 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_r_b3" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 764 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="l17_r_b4" motion="mg.claw" collision="demo.square" local="60 0 0 0 120 0 0 0 1 864 400 -10">
			<object name="pin" motion="mg.pin" collision="demo.square" local="0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2">
				<geometry name="look" model="demo.plain" color="0.85 0.82 0.75 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="pattern">
			<geometry name="left_plate" model="demo.plain" color="0.22 0.19 0.17 1" local="400 0 0 0 150 0 0 0 1 310 595 0"/>
			<geometry name="right_plate" model="demo.plain" color="0.22 0.19 0.17 1" local="400 0 0 0 150 0 0 0 1 714 595 0"/>
			<object name="l17_l_b1" local="48 0 0 0 96 0 0 0 1 150.4 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 -0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_l_b2" local="48 0 0 0 96 0 0 0 1 269.6 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 -0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_l_b3" local="48 0 0 0 96 0 0 0 1 369.6 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_l_b4" local="48 0 0 0 96 0 0 0 1 469.6 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.78 0.3 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_r_b1" local="48 0 0 0 96 0 0 0 1 554.4 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_r_b2" local="48 0 0 0 96 0 0 0 1 673.6 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_r_b3" local="48 0 0 0 96 0 0 0 1 754.4 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="l17_r_b4" local="48 0 0 0 96 0 0 0 1 854.4 595 -10">
				<geometry name="pin" model="demo.plain" color="0.85 0.82 0.75 1" local="0.6667 0 0 0 0.3333 0 0 0 1 0.2 0.3333 -2"/>
				<geometry name="look" model="demo.plain" color="0.7 0.26 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 925 158 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click the claws' pieces to flip them left or right until they stand as the pattern above them shows." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
