<resources>
	<resource name="mgame_l36_ropes" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="line_1_2" model="demo.plain" color="0.55 0.45 0.3 1" local="100 117 0 -4.561 3.898 0 0 0 1 210 466.5 -100"/>
		<geometry name="line_1_4" model="demo.plain" color="0.55 0.45 0.3 1" local="100 -117 0 4.561 3.898 0 0 0 1 210 349.5 -100"/>
		<geometry name="line_2_3" model="demo.plain" color="0.55 0.45 0.3 1" local="100 -117 0 4.561 3.898 0 0 0 1 310 466.5 -100"/>
		<geometry name="line_2_4" model="demo.plain" color="0.55 0.45 0.3 1" local="0 -234 0 6 0 0 0 0 1 260 408 -100"/>
		<geometry name="line_2_16" model="demo.plain" color="0.55 0.45 0.3 1" local="160 36 0 -1.317 5.854 0 0 0 1 340 543 -100"/>
		<geometry name="line_3_4" model="demo.plain" color="0.55 0.45 0.3 1" local="-100 -117 0 4.561 -3.898 0 0 0 1 310 349.5 -100"/>
		<geometry name="line_4_17" model="demo.plain" color="0.55 0.45 0.3 1" local="180 0 0 0 6 0 0 0 1 350 291 -100"/>
		<geometry name="line_5_6" model="demo.plain" color="0.55 0.45 0.3 1" local="100 90 0 -4.014 4.46 0 0 0 1 570 210 -100"/>
		<geometry name="line_5_7" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 9 0 -0.385 -5.988 0 0 0 1 450 169.5 -100"/>
		<geometry name="line_6_8" model="demo.plain" color="0.55 0.45 0.3 1" local="-80 126 0 -5.065 -3.216 0 0 0 1 580 318 -100"/>
		<geometry name="line_6_9" model="demo.plain" color="0.55 0.45 0.3 1" local="140 -36 0 1.494 5.811 0 0 0 1 690 237 -100"/>
		<geometry name="line_6_17" model="demo.plain" color="0.55 0.45 0.3 1" local="-180 36 0 -1.177 -5.883 0 0 0 1 530 273 -100"/>
		<geometry name="line_7_17" model="demo.plain" color="0.55 0.45 0.3 1" local="60 117 0 -5.339 2.738 0 0 0 1 410 232.5 -100"/>
		<geometry name="line_8_12" model="demo.plain" color="0.55 0.45 0.3 1" local="0 117 0 -6 0 0 0 0 1 540 439.5 -100"/>
		<geometry name="line_8_17" model="demo.plain" color="0.55 0.45 0.3 1" local="-100 -90 0 4.014 -4.46 0 0 0 1 490 336 -100"/>
		<geometry name="line_9_10" model="demo.plain" color="0.55 0.45 0.3 1" local="100 126 0 -4.7 3.73 0 0 0 1 810 282 -100"/>
		<geometry name="line_10_11" model="demo.plain" color="0.55 0.45 0.3 1" local="-40 144 0 -5.781 -1.606 0 0 0 1 840 417 -100"/>
		<geometry name="line_11_13" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 72 0 -2.744 -5.336 0 0 0 1 750 525 -100"/>
		<geometry name="line_12_13" model="demo.plain" color="0.55 0.45 0.3 1" local="140 63 0 -2.462 5.472 0 0 0 1 610 529.5 -100"/>
		<geometry name="line_12_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-120 63 0 -2.789 -5.312 0 0 0 1 480 529.5 -100"/>
		<geometry name="line_13_14" model="demo.plain" color="0.55 0.45 0.3 1" local="-60 63 0 -4.345 -4.138 0 0 0 1 650 592.5 -100"/>
		<geometry name="line_13_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-260 0 0 0 -6 0 0 0 1 550 561 -100"/>
		<geometry name="line_14_15" model="demo.plain" color="0.55 0.45 0.3 1" local="-140 0 0 0 -6 0 0 0 1 550 624 -100"/>
		<geometry name="line_15_16" model="demo.plain" color="0.55 0.45 0.3 1" local="-60 -63 0 4.345 -4.138 0 0 0 1 450 592.5 -100"/>
		<geometry name="pipka_1" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 160 408 -300"/>
		<geometry name="pipka_2" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 260 525 -300"/>
		<geometry name="pipka_3" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 360 408 -300"/>
		<geometry name="pipka_4" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 260 291 -300"/>
		<geometry name="pipka_5" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 520 165 -300"/>
		<geometry name="pipka_6" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 620 255 -300"/>
		<geometry name="pipka_7" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 380 174 -300"/>
		<geometry name="pipka_8" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 540 381 -300"/>
		<geometry name="pipka_9" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 760 219 -300"/>
		<geometry name="pipka_10" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 860 345 -300"/>
		<geometry name="pipka_11" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 820 489 -300"/>
		<geometry name="pipka_12" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 540 498 -300"/>
		<geometry name="pipka_13" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 680 561 -300"/>
		<geometry name="pipka_14" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 620 624 -300"/>
		<geometry name="pipka_15" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 480 624 -300"/>
		<geometry name="pipka_16" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 420 561 -300"/>
		<geometry name="pipka_17" model="demo.plain" color="0.85 0.7 0.3 1" collision="demo.square" local="36 0 0 0 36 0 0 0 1 440 291 -300"/>
		<geometry name="reset" model="demo.ui_button_cell" collision="demo.square" local="140 0 0 0 50 0 0 0 1 200 175 -20"/>
		<text name="reset_label" font_id="1" text_color="1 1 1 1" alignment="cc" ignore_rect="true" text_id="minigame\minigame\replay" local="1 0 0 0 1 0 0 0 1 200 175 -40"/>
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
