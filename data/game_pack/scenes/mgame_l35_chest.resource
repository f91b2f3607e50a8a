<resources>
	<resource name="mgame_l35_chest" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="lid" model="demo.plain" color="0.45 0.3 0.15 1" local="520 0 0 0 520 0 0 0 1 452 420 0"/>
		<object name="1_1" collision="demo.square" local="80 0 0 0 80 0 0 0 1 252 620 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="2_2" collision="demo.square" local="80 0 0 0 80 0 0 0 1 352 520 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="2_3" collision="demo.square" local="80 0 0 0 80 0 0 0 1 452 520 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="2_4" collision="demo.square" local="80 0 0 0 80 0 0 0 1 552 520 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="3_2" collision="demo.square" local="80 0 0 0 80 0 0 0 1 352 420 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="3_3" collision="demo.square" local="80 0 0 0 80 0 0 0 1 452 420 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="3_4" collision="demo.square" local="80 0 0 0 80 0 0 0 1 552 420 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="4_2" collision="demo.square" local="80 0 0 0 80 0 0 0 1 352 320 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="4_3" collision="demo.square" local="80 0 0 0 80 0 0 0 1 452 320 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="4_4" collision="demo.square" local="80 0 0 0 80 0 0 0 1 552 320 -10">
			<geometry name="on" model="demo.plain" color="1 0.85 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="off" model="demo.plain" color="0.2 0.15 0.1 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<button name="reset" marker="reset" model="demo.ui_button_cell" collision="demo.square" local="140 0 0 0 50 0 0 0 1 830 300 -20"/>
		<text name="reset_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\reset" local="1 0 0 0 1 0 0 0 1 803 289 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Light every lamp. A click switches a lamp and its neighbours." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
