<resources>
	<resource name="mgame_l22_sunduk" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="chest" model="demo.plain" color="0.45 0.3 0.15 1" local="640 0 0 0 260 0 0 0 1 390 460 0"/>
		<geometry name="gold_field_1_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 120 400 -2"/>
		<geometry name="gold_field_1_2" model="demo.plain" color="0.15 0.1 0.05 1" local="50 0 0 0 50 0 0 0 1 180 400 -2"/>
		<geometry name="gold_field_1_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 240 400 -2"/>
		<geometry name="gold_field_2_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 120 460 -2"/>
		<geometry name="gold_field_2_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 180 460 -2"/>
		<geometry name="gold_field_2_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 240 460 -2"/>
		<geometry name="gold_field_3_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 120 520 -2"/>
		<geometry name="gold_field_3_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 180 520 -2"/>
		<geometry name="gold_field_3_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 240 520 -2"/>
		<object name="gold" motion="mg.key" local="1 0 0 0 1 0 0 0 1 120 400 -10">
			<geometry name="bow" model="demo.plain" color="0.95 0.78 0.2 1" local="34 0 0 0 34 0 0 0 1 0 6 0"/>
			<geometry name="stem" model="demo.plain" color="0.95 0.78 0.2 1" local="10 0 0 0 22 0 0 0 1 0 -16 0"/>
		</object>
		<button name="l22_key_gold" model="demo.plain" color="0.95 0.78 0.2 1" collision="demo.square" local="90 0 0 0 44 0 0 0 1 180 270 -20"/>
		<geometry name="silver_field_1_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 330 400 -2"/>
		<geometry name="silver_field_1_2" model="demo.plain" color="0.15 0.1 0.05 1" local="50 0 0 0 50 0 0 0 1 390 400 -2"/>
		<geometry name="silver_field_1_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 450 400 -2"/>
		<geometry name="silver_field_2_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 330 460 -2"/>
		<geometry name="silver_field_2_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 390 460 -2"/>
		<geometry name="silver_field_2_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 450 460 -2"/>
		<geometry name="silver_field_3_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 330 520 -2"/>
		<geometry name="silver_field_3_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 390 520 -2"/>
		<geometry name="silver_field_3_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 450 520 -2"/>
		<object name="silver" motion="mg.key" local="1 0 0 0 1 0 0 0 1 330 400 -10">
			<geometry name="bow" model="demo.plain" color="0.8 0.82 0.86 1" local="34 0 0 0 34 0 0 0 1 0 6 0"/>
			<geometry name="stem" model="demo.plain" color="0.8 0.82 0.86 1" local="10 0 0 0 22 0 0 0 1 0 -16 0"/>
		</object>
		<button name="l22_key_silv" model="demo.plain" color="0.8 0.82 0.86 1" collision="demo.square" local="90 0 0 0 44 0 0 0 1 390 270 -20"/>
		<geometry name="bronze_field_1_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 540 400 -2"/>
		<geometry name="bronze_field_1_2" model="demo.plain" color="0.15 0.1 0.05 1" local="50 0 0 0 50 0 0 0 1 600 400 -2"/>
		<geometry name="bronze_field_1_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 660 400 -2"/>
		<geometry name="bronze_field_2_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 540 460 -2"/>
		<geometry name="bronze_field_2_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 600 460 -2"/>
		<geometry name="bronze_field_2_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 660 460 -2"/>
		<geometry name="bronze_field_3_1" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 540 520 -2"/>
		<geometry name="bronze_field_3_2" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 600 520 -2"/>
		<geometry name="bronze_field_3_3" model="demo.plain" color="0.3 0.2 0.1 1" local="50 0 0 0 50 0 0 0 1 660 520 -2"/>
		<object name="bronze" motion="mg.key" local="1 0 0 0 1 0 0 0 1 540 400 -10">
			<geometry name="bow" model="demo.plain" color="0.72 0.45 0.2 1" local="34 0 0 0 34 0 0 0 1 0 6 0"/>
			<geometry name="stem" model="demo.plain" color="0.72 0.45 0.2 1" local="10 0 0 0 22 0 0 0 1 0 -16 0"/>
		</object>
		<button name="l22_key_bronz" model="demo.plain" color="0.72 0.45 0.2 1" collision="demo.square" local="90 0 0 0 44 0 0 0 1 600 270 -20"/>
		<button name="up" marker="up" model="demo.ui_button_cell" collision="demo.square" local="70 0 0 0 44 0 0 0 1 850 540 -20"/>
		<text name="up_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\up" local="1 0 0 0 1 0 0 0 1 838 529 -40"/>
		<button name="down" marker="down" model="demo.ui_button_cell" collision="demo.square" local="70 0 0 0 44 0 0 0 1 850 380 -20"/>
		<text name="down_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\down" local="1 0 0 0 1 0 0 0 1 828 369 -40"/>
		<button name="left" marker="left" model="demo.ui_button_cell" collision="demo.square" local="70 0 0 0 44 0 0 0 1 778 460 -20"/>
		<text name="left_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\left" local="1 0 0 0 1 0 0 0 1 761 449 -40"/>
		<button name="right" marker="right" model="demo.ui_button_cell" collision="demo.square" local="70 0 0 0 44 0 0 0 1 922 460 -20"/>
		<text name="right_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\right" local="1 0 0 0 1 0 0 0 1 901 449 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="812 0 0 0 208 0 0 0 1 564 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="804 0 0 0 200 0 0 0 1 564 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 364 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Pick a key by its picture and step it with the arrow buttons. Bring all three keys to the bottom middle of their fields." sort="5" local="1 0 0 0 1 0 0 0 1 254 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
