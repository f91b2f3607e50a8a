<resources>
	<resource name="mgame_l07_skulls" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<object name="top" collision="demo.square" local="300 0 0 0 300 0 0 0 1 280 420 -5">
			<geometry name="red_1_1" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.3 -1"/>
			<geometry name="blue_1_1" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.3 -1"/>
			<geometry name="red_1_2" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.3 -1"/>
			<geometry name="blue_1_2" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.3 -1"/>
			<geometry name="red_1_3" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.3 -1"/>
			<geometry name="blue_1_3" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.3 -1"/>
			<geometry name="red_2_1" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.0 -1"/>
			<geometry name="blue_2_1" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.0 -1"/>
			<geometry name="red_2_2" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.0 -1"/>
			<geometry name="blue_2_2" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.0 -1"/>
			<geometry name="red_2_3" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.0 -1"/>
			<geometry name="blue_2_3" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.0 -1"/>
			<geometry name="red_3_1" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 -0.3 -1"/>
			<geometry name="blue_3_1" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 -0.3 -1"/>
			<geometry name="red_3_2" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 -0.3 -1"/>
			<geometry name="blue_3_2" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 -0.3 -1"/>
			<geometry name="red_3_3" model="demo.plain" color="0.85 0.2 0.2 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 -0.3 -1"/>
			<geometry name="blue_3_3" model="demo.plain" color="0.2 0.35 0.9 1" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 -0.3 -1"/>
		</object>
		<object name="click" collision="demo.square" local="300 0 0 0 300 0 0 0 1 744 420 -5">
			<object name="1_1" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="1_2" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="1_3" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="2_1" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 0.0 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="2_2" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 0.0 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="2_3" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 0.0 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="3_1" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 -0.3 -0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="3_2" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.0 -0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<object name="3_3" collision="demo.square" local="0.26667 0 0 0 0.26667 0 0 0 1 0.3 -0.3 -1">
				<geometry name="red" model="demo.plain" color="0.85 0.2 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="blue" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<text name="pattern_label" font_id="1" text_color="1 1 1 1" model="controls.line" alignment="cc" text="Pattern" local="1 0 0 0 1 0 0 0 1 80 615 -40"/>
		<text name="grid_label" font_id="1" text_color="1 1 1 1" model="controls.line" alignment="cc" text="Your grid" local="1 0 0 0 1 0 0 0 1 544 615 -40"/>
		<geometry name="schema_blind" model="demo.plain" color="0.3 0.3 0.35 1" local="320 0 0 0 320 0 0 0 1 280 420 -30"/>
		<geometry name="blind" model="demo.plain" color="0.3 0.3 0.35 1" local="320 0 0 0 320 0 0 0 1 744 420 -30"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click the skulls to turn them red or blue until the grid matches the pattern. Point at the pattern to see it." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
