<resources>
	<resource name="mgame_l28_zaval" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<object name="fig_1" motion="mg.figure" collision="demo.square" local="200 0 0 0 150 0 0 0 1 450 440 -30">
			<geometry name="edge" model="demo.plain" color="0.35 0.3 0.25 1" local="1.04 0 0 0 1.05333 0 0 0 1 0 0 0.5"/>
			<geometry name="look" model="demo.plain" color="0.85 0.75 0.55 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<object name="box_1" collision="demo.square" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="fig_2" motion="mg.figure" collision="demo.square" local="200 0 0 0 150 0 0 0 1 710 260 -10">
			<geometry name="edge" model="demo.plain" color="0.35 0.3 0.25 1" local="1.04 0 0 0 1.05333 0 0 0 1 0 0 0.5"/>
			<geometry name="look" model="demo.plain" color="0.7 0.8 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<object name="box_1" collision="demo.square" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="fig_3" motion="mg.figure" collision="demo.square" local="200 0 0 0 150 0 0 0 1 320 530 -40">
			<geometry name="edge" model="demo.plain" color="0.35 0.3 0.25 1" local="1.04 0 0 0 1.05333 0 0 0 1 0 0 0.5"/>
			<geometry name="look" model="demo.plain" color="0.9 0.6 0.6 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<object name="box_1" collision="demo.square" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="fig_4" motion="mg.figure" collision="demo.square" local="200 0 0 0 150 0 0 0 1 580 350 -20">
			<geometry name="edge" model="demo.plain" color="0.35 0.3 0.25 1" local="1.04 0 0 0 1.05333 0 0 0 1 0 0 0.5"/>
			<geometry name="look" model="demo.plain" color="0.7 0.85 0.65 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<object name="box_1" collision="demo.square" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Take the paper figures off their pile one by one. A covered figure only shakes." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
