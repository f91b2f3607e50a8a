<resources>
	<resource name="mg_bonus_1" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="purple" model="demo.plain" color="0.6 0.3 0.8 1" motion="mg.light" local="120 0 0 0 120 0 0 0 1 230 450 -10"/>
		<object name="purple_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 230 450 -20"/>
		<geometry name="red" model="demo.plain" color="0.9 0.2 0.2 1" motion="mg.light" local="120 0 0 0 120 0 0 0 1 418 450 -10"/>
		<object name="red_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 418 450 -20"/>
		<geometry name="green" model="demo.plain" color="0.2 0.8 0.3 1" motion="mg.light" local="120 0 0 0 120 0 0 0 1 606 450 -10"/>
		<object name="green_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 606 450 -20"/>
		<geometry name="yellow" model="demo.plain" color="0.95 0.85 0.2 1" motion="mg.light" local="120 0 0 0 120 0 0 0 1 794 450 -10"/>
		<object name="yellow_click" collision="demo.square" local="120 0 0 0 120 0 0 0 1 794 450 -20"/>
		<geometry name="left_red" model="demo.plain" color="0.9 0.1 0.1 1" motion="mg.light" local="40 0 0 0 40 0 0 0 1 130 660 -10"/>
		<geometry name="left_green" model="demo.plain" color="0.1 0.9 0.2 1" motion="mg.light" local="40 0 0 0 40 0 0 0 1 190 660 -10"/>
		<geometry name="right_red" model="demo.plain" color="0.9 0.1 0.1 1" motion="mg.light" local="40 0 0 0 40 0 0 0 1 834 660 -10"/>
		<geometry name="right_green" model="demo.plain" color="0.1 0.9 0.2 1" motion="mg.light" local="40 0 0 0 40 0 0 0 1 894 660 -10"/>
		<button name="reuse" marker="reuse" model="demo.ui_button" collision="demo.square" local="140 0 0 0 50 0 0 0 1 512 220 -20"/>
		<text name="reuse_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="minigame\minigame\replay" local="1 0 0 0 1 0 0 0 1 512 220 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 680 -30"/>
	</resource>
</resources>
