<resources>
	<resource name="mgame_l36_ropes" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="line_1_2" model="demo.plain" color="0.55 0.45 0.3 1" local="100 130 0 -4.756 3.658 0 0 0 1 210 495 -100"/>
		<geometry name="line_1_4" model="demo.plain" color="0.55 0.45 0.3 1" local="100 -130 0 4.756 3.658 0 0 0 1 210 365 -100"/>
		<geometry name="line_2_3" model="demo.plain" color="0.55 0.45 0.3 1" local="100 -130 0 4.756 3.658 0 0 0 1 310 495 -100"/>
		<geometry name="line_2_4" model="demo.plain" color="0.55 0.45 0.3 1" local="0 -260 0 6 0 0 0 0 1 260 430 -100"/>
		<geometry name="line_2_16" model="demo.plain" color="0.55 0.45 0.3 1" local="160 40 0 -1.455 5.821 0 0 0 1 340 580 -100"/>
		<geometry name="line_3_4" model="demo.plain" color="0.55 0.45 0.3 1" local="-100 -130 0 4.756 -3.658 0 0 0 1 310 365 -100"/>
		<geometry name="line_4_17" model="demo.plain" color="0.55 0.45 0.3 1" local="180 0 0 0 6 0 0 0 1 350 300 -100"/>
		<geometry name="line_5_6" model="demo.plain" color="0.55 0.45 0.3 1" local="100 100 0 -4.243 4.243 0 0 0 1 570 210 -100"/>
		<geometry name="line_5_7" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 10 0 -0.427 -5.985 0 0 0 1 450 165 -100"/>
		<geometry name="line_6_8" model="demo.plain" color="0.55 0.45 0.3 1" local="-80 140 0 -5.209 -2.977 0 0 0 1 580 330 -100"/>
		<geometry name="line_6_9" model="demo.plain" color="0.55 0.45 0.3 1" local="140 -40 0 1.648 5.769 0 0 0 1 690 240 -100"/>
		<geometry name="line_6_17" model="demo.plain" color="0.55 0.45 0.3 1" local="-180 40 0 -1.302 -5.857 0 0 0 1 530 280 -100"/>
		<geometry name="line_7_17" model="demo.plain" color="0.55 0.45 0.3 1" local="60 130 0 -5.448 2.514 0 0 0 1 410 235 -100"/>
		<geometry name="line_8_12" model="demo.plain" color="0.55 0.45 0.3 1" local="0 130 0 -6 0 0 0 0 1 540 465 -100"/>
		<geometry name="line_8_17" model="demo.plain" color="0.55 0.45 0.3 1" local="-100 -100 0 4.243 -4.243 0 0 0 1 490 350 -100"/>
		<geometry name="line_9_10" model="demo.plain" color="0.55 0.45 0.3 1" local="100 140 0 -4.882 3.487 0 0 0 1 810 290 -100"/>
		<geometry name="line_10_11" model="demo.plain" color="0.55 0.45 0.3 1" local="-40 160 0 -5.821 -1.455 0 0 0 1 840 440 -100"/>
		<geometry name="line_11_13" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 80 0 -2.977 -5.209 0 0 0 1 750 560 -100"/>
		<geometry name="line_12_13" model="demo.plain" color="0.55 0.45 0.3 1" local="140 70 0 -2.683 5.367 0 0 0 1 610 565 -100"/>
		<geometry name="line_12_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-120 70 0 -3.023 -5.183 0 0 0 1 480 565 -100"/>
		<geometry name="line_13_14" model="demo.plain" color="0.55 0.45 0.3 1" local="-60 70 0 -4.556 -3.905 0 0 0 1 650 635 -100"/>
		<geometry name="line_13_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-260 0 0 0 -6 0 0 0 1 550 600 -100"/>
		<geometry name="line_14_15" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 0 0 0 -6 0 0 0 1 550 670 -100"/>
		<geometry name="line_15_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-60 -70 0 4.556 -3.905 0 0 0 1 450 635 -100"/>
		<geometry name="pipka_1" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 160 430 -300"/>
		<geometry name="pipka_2" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 260 560 -300"/>
		<geometry name="pipka_3" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 360 430 -300"/>
		<geometry name="pipka_4" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 260 300 -300"/>
		<geometry name="pipka_5" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 520 160 -300"/>
		<geometry name="pipka_6" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 620 260 -300"/>
		<geometry name="pipka_7" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 380 170 -300"/>
		<geometry name="pipka_8" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 540 400 -300"/>
		<geometry name="pipka_9" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 760 220 -300"/>
		<geometry name="pipka_10" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 860 360 -300"/>
		<geometry name="pipka_11" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 820 520 -300"/>
		<geometry name="pipka_12" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 540 530 -300"/>
		<geometry name="pipka_13" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 680 600 -300"/>
		<geometry name="pipka_14" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 620 670 -300"/>
		<geometry name="pipka_15" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 480 670 -300"/>
		<geometry name="pipka_16" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 420 600 -300"/>
		<geometry name="pipka_17" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 440 300 -300"/>
		<geometry name="reset" model="demo.ui_button" collision="demo.square" local="140 0 0 0 50 0 0 0 1 130 660 -20"/>
		<text name="reset_label" font_id="1" text_color="1 1 1 1" alignment="cc" ignore_rect="true" text_id="minigame\minigame\replay" local="1 0 0 0 1 0 0 0 1 130 660 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click peg after peg to lay the rope over every line of the figure once, in one stroke. A right click takes the last peg back; &quot;Again&quot; or a double click starts over." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
