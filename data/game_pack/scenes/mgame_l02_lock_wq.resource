<resources>
	<resource name="mgame_l02_lock_wq" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<object name="purple" motion="mg.light" local="1 0 0 0 1 0 0 0 1 230 450 -10">
			<geometry name="look" model="demo.plain" color="0.18 0.09 0.24 1" local="120 0 0 0 120 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.66 0.33 0.88 1" local="120 0 0 0 120 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="purple_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 230 450 -20"/>
		<object name="red" motion="mg.light" local="1 0 0 0 1 0 0 0 1 418 450 -10">
			<geometry name="look" model="demo.plain" color="0.27 0.06 0.06 1" local="120 0 0 0 120 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.99 0.22 0.22 1" local="120 0 0 0 120 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="red_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 418 450 -20"/>
		<object name="green" motion="mg.light" local="1 0 0 0 1 0 0 0 1 606 450 -10">
			<geometry name="look" model="demo.plain" color="0.06 0.24 0.09 1" local="120 0 0 0 120 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.22 0.88 0.33 1" local="120 0 0 0 120 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="green_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 606 450 -20"/>
		<object name="yellow" motion="mg.light" local="1 0 0 0 1 0 0 0 1 794 450 -10">
			<geometry name="look" model="demo.plain" color="0.28 0.26 0.06 1" local="120 0 0 0 120 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="1.00 0.94 0.22 1" local="120 0 0 0 120 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="yellow_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 794 450 -20"/>
		<object name="left_red" motion="mg.light" local="1 0 0 0 1 0 0 0 1 130 660 -10">
			<geometry name="look" model="demo.plain" color="0.27 0.03 0.03 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.99 0.11 0.11 1" local="40 0 0 0 40 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="left_green" motion="mg.light" local="1 0 0 0 1 0 0 0 1 190 660 -10">
			<geometry name="look" model="demo.plain" color="0.03 0.27 0.06 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.11 0.99 0.22 1" local="40 0 0 0 40 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="right_red" motion="mg.light" local="1 0 0 0 1 0 0 0 1 834 660 -10">
			<geometry name="look" model="demo.plain" color="0.27 0.03 0.03 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.99 0.11 0.11 1" local="40 0 0 0 40 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<object name="right_green" motion="mg.light" local="1 0 0 0 1 0 0 0 1 894 660 -10">
			<geometry name="look" model="demo.plain" color="0.03 0.27 0.06 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<object name="glow" motion="mg.lamp" color="1 1 1 0">
				<geometry name="lit" model="demo.plain" color="0.11 0.99 0.22 1" local="40 0 0 0 40 0 0 0 1 0 0 -1"/>
			</object>
		</object>
		<button name="reuse" marker="reuse" model="demo.ui_button_cell" collision="demo.square" local="140 0 0 0 50 0 0 0 1 512 220 -20">
			<text name="reuse_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="minigame\minigame\replay" local="0.00714286 0 0 0 0.02 0 0 0 1 -0.857143 -0.4 -20"/>
		</button>
		<object name="levels" motion="demo.mgame">
			<geometry name="strip" model="demo.plain" color="0.1 0.15 0.25 0.9" sort="2" local="1024 0 0 0 48 0 0 0 1 512 744 -20"/>
			<text name="level_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\level" sort="2" local="1 0 0 0 1 0 0 0 1 180 744 -30"/>
			<text name="cur" marker="cur_lvl" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="0" sort="2" local="1 0 0 0 1 0 0 0 1 260 744 -30"/>
			<text name="best_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\best" sort="2" local="1 0 0 0 1 0 0 0 1 420 744 -30"/>
			<text name="max" marker="max_lvl" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="0" sort="2" local="1 0 0 0 1 0 0 0 1 500 744 -30"/>
			<button name="menu" marker="menu" model="demo.ui_button_cell" collision="demo.square" sort="2" local="120 0 0 0 40 0 0 0 1 880 744 -30"/>
			<text name="menu_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="minigame\minigame\menu" sort="2" local="1 0 0 0 1 0 0 0 1 760 724 -40"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Watch the lights, then click them in the same order. Each round adds one light and is a level; a wrong click ends the game." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
