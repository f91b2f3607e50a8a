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
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
	</resource>
</resources>
