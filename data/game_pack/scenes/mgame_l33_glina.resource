<resources>
	<resource name="mgame_l33_glina" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="tray" model="demo.plain" color="0.3 0.26 0.22 1" local="340 0 0 0 340 0 0 0 1 512 420 0"/>
		<object name="part_1" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 412 520 -10">
			<geometry name="look" model="demo.plain" color="0.78 0.5 0.32 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_2" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 512 520 -10">
			<geometry name="look" model="demo.plain" color="0.7 0.44 0.28 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_3" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 612 520 -10">
			<geometry name="look" model="demo.plain" color="0.78 0.5 0.32 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_4" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 612 420 -10">
			<geometry name="look" model="demo.plain" color="0.7 0.44 0.28 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_5" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 612 320 -10">
			<geometry name="look" model="demo.plain" color="0.78 0.5 0.32 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_6" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 512 320 -10">
			<geometry name="look" model="demo.plain" color="0.7 0.44 0.28 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_7" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 412 320 -10">
			<geometry name="look" model="demo.plain" color="0.78 0.5 0.32 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="part_8" motion="mg.clay" collision="demo.square" local="100 0 0 0 100 0 0 0 1 412 420 -10">
			<geometry name="look" model="demo.plain" color="0.7 0.44 0.28 1" local="0.96 0 0 0 0.96 0 0 0 1 0 0 0"/>
		</object>
		<object name="kontur_in" motion="mg.contour" local="100 0 0 0 100 0 0 0 1 512 420 -10">
			<geometry name="look" model="demo.plain" color="0.9 0.8 0.55 1" local="0.7 0 0 0 0.7 0 0 0 1 0 0 0"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 925 158 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Hold the button down and trace the ring's parts one after the other, all in one direction." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
