<resources>
	<resource name="mgame_l05_dice" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<text name="1" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 112 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="2" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 212 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="3" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 312 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="4" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 412 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="5" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 512 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="6" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 612 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="7" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 712 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="8" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 812 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<text name="9" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" motion="mg.pop" local="1 0 0 0 1 0 0 0 1 912 640 -10">
			<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" local="60 0 0 0 8 0 0 0 1 0 -30 0"/>
			<geometry name="green" model="demo.plain" color="0.2 0.9 0.3 1" local="60 0 0 0 8 0 0 0 1 0 -30 -1"/>
		</text>
		<object name="dice_random_1" collision="demo.square" local="90 0 0 0 90 0 0 0 1 250 440 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_random_2" collision="demo.square" local="90 0 0 0 90 0 0 0 1 380 440 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_random_3" collision="demo.square" local="90 0 0 0 90 0 0 0 1 510 440 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_random_4" collision="demo.square" local="90 0 0 0 90 0 0 0 1 640 440 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_random_5" collision="demo.square" local="90 0 0 0 90 0 0 0 1 770 440 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_1" collision="demo.square" local="90 0 0 0 90 0 0 0 1 400 250 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_2" collision="demo.square" local="90 0 0 0 90 0 0 0 1 512 250 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="dice_3" collision="demo.square" local="90 0 0 0 90 0 0 0 1 624 250 -10">
			<geometry name="dice" model="demo.plain" color="0.95 0.93 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="1" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="1" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="2" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="2" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="3" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="3" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="4" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="4" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="5" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="5" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
			<text name="6" font_id="1" text_color="0.1 0.1 0.1 1" ignore_rect="true" text="6" visible="0" local="0.01111 0 0 0 0.01111 0 0 0 1 0 0 -1"/>
		</object>
		<object name="barrel" motion="mg.barrel" local="1 0 0 0 1 0 0 0 1 120 440 -10">
			<geometry name="look" model="demo.plain" color="0.55 0.35 0.15 1" local="90 0 0 0 150 0 0 0 1 0 0 0"/>
		</object>
		<text name="count" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 820 250 -30"/>
		<button name="reuse" marker="reuse" model="demo.ui_button_cell" collision="demo.square" local="140 0 0 0 50 0 0 0 1 180 250 -20"/>
		<text name="reuse_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="minigame\minigame\shake" local="1 0 0 0 1 0 0 0 1 60 230 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Pick three dice whose pips add up to one of the nine numbers at the top: that number is cleared. Clear six of them to win; &quot;Numbers left&quot; counts down how many are still to go. &quot;Shake&quot; throws the dice again." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
