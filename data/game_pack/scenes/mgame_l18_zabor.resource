<resources>
	<resource name="mgame_l18_zabor" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="ground" model="demo.plain" color="0.4 0.28 0.15 1" local="760 0 0 0 24 0 0 0 1 512 196 0"/>
		<object name="axis_1" collision="mg.fence_post" local="1 0 0 0 1 0 0 0 1 262 330 -5">
			<geometry name="post" model="demo.plain" color="0.55 0.4 0.25 1" local="16 0 0 0 300 0 0 0 1 0 0 3"/>
			<object name="1" local="1 0 0 0 1 0 0 0 1 0 -100 -5"/>
			<object name="2" local="1 0 0 0 1 0 0 0 1 0 -55 -5"/>
			<object name="3" local="1 0 0 0 1 0 0 0 1 0 -10 -5"/>
			<object name="4" local="1 0 0 0 1 0 0 0 1 0 35 -5"/>
			<object name="5" local="1 0 0 0 1 0 0 0 1 0 80 -5"/>
		</object>
		<object name="axis_2" collision="mg.fence_post" local="1 0 0 0 1 0 0 0 1 512 330 -5">
			<geometry name="post" model="demo.plain" color="0.55 0.4 0.25 1" local="16 0 0 0 300 0 0 0 1 0 0 3"/>
			<object name="1" local="1 0 0 0 1 0 0 0 1 0 -100 -5"/>
			<object name="2" local="1 0 0 0 1 0 0 0 1 0 -55 -5"/>
			<object name="3" local="1 0 0 0 1 0 0 0 1 0 -10 -5"/>
			<object name="4" local="1 0 0 0 1 0 0 0 1 0 35 -5"/>
			<object name="5" local="1 0 0 0 1 0 0 0 1 0 80 -5"/>
		</object>
		<object name="axis_3" collision="mg.fence_post" local="1 0 0 0 1 0 0 0 1 762 330 -5">
			<geometry name="post" model="demo.plain" color="0.55 0.4 0.25 1" local="16 0 0 0 300 0 0 0 1 0 0 3"/>
			<object name="1" local="1 0 0 0 1 0 0 0 1 0 -100 -5"/>
			<object name="2" local="1 0 0 0 1 0 0 0 1 0 -55 -5"/>
			<object name="3" local="1 0 0 0 1 0 0 0 1 0 -10 -5"/>
			<object name="4" local="1 0 0 0 1 0 0 0 1 0 35 -5"/>
			<object name="5" local="1 0 0 0 1 0 0 0 1 0 80 -5"/>
		</object>
		<object name="fiol" collision="mg.plank_1" local="1 0 0 0 1 0 0 0 1 150 620 -10">
			<geometry name="click" model="demo.plain" color="1 1 0.85 1" local="74 0 0 0 50 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.6 0.3 0.85 1" local="60 0 0 0 36 0 0 0 1 0 0 0"/>
		</object>
		<object name="zelen" collision="mg.plank_2" local="1 0 0 0 1 0 0 0 1 300 620 -10">
			<geometry name="click" model="demo.plain" color="1 1 0.85 1" local="99 0 0 0 50 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.25 0.75 0.3 1" local="85 0 0 0 36 0 0 0 1 0 0 0"/>
		</object>
		<object name="jelt" collision="mg.plank_3" local="1 0 0 0 1 0 0 0 1 450 620 -10">
			<geometry name="click" model="demo.plain" color="1 1 0.85 1" local="124 0 0 0 50 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.95 0.85 0.2 1" local="110 0 0 0 36 0 0 0 1 0 0 0"/>
		</object>
		<object name="siniy" collision="mg.plank_4" local="1 0 0 0 1 0 0 0 1 600 620 -10">
			<geometry name="click" model="demo.plain" color="1 1 0.85 1" local="149 0 0 0 50 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.2 0.4 0.9 1" local="135 0 0 0 36 0 0 0 1 0 0 0"/>
		</object>
		<object name="krasn" collision="mg.plank_5" local="1 0 0 0 1 0 0 0 1 750 620 -10">
			<geometry name="click" model="demo.plain" color="1 1 0.85 1" local="174 0 0 0 50 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.9 0.2 0.2 1" local="160 0 0 0 36 0 0 0 1 0 0 0"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Move the five planks to the third post, one at a time, never a larger plank onto a smaller one." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
