<resources>
	<resource name="mgame_l34_meduza" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="path_1_2" model="demo.plain" color="0.55 0.75 0.85 1" local="169 -98 0 5.0164 8.6508 0 0 0 1 596.5 551 0"/>
		<geometry name="path_1_6" model="demo.plain" color="0.55 0.75 0.85 1" local="-169 -98 0 5.0164 -8.6508 0 0 0 1 427.5 551 0"/>
		<geometry name="path_2_3" model="demo.plain" color="0.55 0.75 0.85 1" local="0 -194 0 10 0 0 0 0 1 681 405 0"/>
		<geometry name="path_2_5" model="demo.plain" color="0.55 0.75 0.85 1" local="-338 -194 0 4.978 -8.6729 0 0 0 1 512 405 0"/>
		<geometry name="path_2_6" model="demo.plain" color="0.55 0.75 0.85 1" local="-338 0 0 0 -10 0 0 0 1 512 502 0"/>
		<geometry name="path_3_4" model="demo.plain" color="0.55 0.75 0.85 1" local="-169 -98 0 5.0164 -8.6508 0 0 0 1 596.5 259 0"/>
		<geometry name="path_3_5" model="demo.plain" color="0.55 0.75 0.85 1" local="-338 0 0 0 -10 0 0 0 1 512 308 0"/>
		<geometry name="path_3_6" model="demo.plain" color="0.55 0.75 0.85 1" local="-338 194 0 -4.978 -8.6729 0 0 0 1 512 405 0"/>
		<geometry name="path_4_5" model="demo.plain" color="0.55 0.75 0.85 1" local="-169 98 0 -5.0164 -8.6508 0 0 0 1 427.5 259 0"/>
		<geometry name="path_5_6" model="demo.plain" color="0.55 0.75 0.85 1" local="0 194 0 -10 0 0 0 0 1 343 405 0"/>
		<object name="place_1" collision="demo.square" local="110 0 0 0 110 0 0 0 1 512 600 -5">
			<geometry name="rim" model="demo.plain" color="0.85 0.85 0.85 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="place_2" collision="demo.square" local="110 0 0 0 110 0 0 0 1 681 502 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.4 0.9 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="place_3" collision="demo.square" local="110 0 0 0 110 0 0 0 1 681 308 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.75 0.3 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="place_4" collision="demo.square" local="110 0 0 0 110 0 0 0 1 512 210 -5">
			<geometry name="rim" model="demo.plain" color="0.95 0.85 0.2 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="place_5" collision="demo.square" local="110 0 0 0 110 0 0 0 1 343 308 -5">
			<geometry name="rim" model="demo.plain" color="0.6 0.3 0.8 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="place_6" collision="demo.square" local="110 0 0 0 110 0 0 0 1 343 502 -5">
			<geometry name="rim" model="demo.plain" color="0.9 0.2 0.2 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.3 0.32 0.38 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="red" local="1 0 0 0 1 0 0 0 1 512 405 -5">
			<geometry name="look" model="demo.plain" color="0.9 0.2 0.2 1" local="70 0 0 0 70 0 0 0 1 0 0 -10"/>
		</object>
		<object name="yellow" local="1 0 0 0 1 0 0 0 1 512 405 -5">
			<geometry name="look" model="demo.plain" color="0.95 0.85 0.2 1" local="70 0 0 0 70 0 0 0 1 0 0 -10"/>
		</object>
		<object name="purple" local="1 0 0 0 1 0 0 0 1 512 405 -5">
			<geometry name="look" model="demo.plain" color="0.6 0.3 0.8 1" local="70 0 0 0 70 0 0 0 1 0 0 -10"/>
		</object>
		<object name="green" local="1 0 0 0 1 0 0 0 1 512 405 -5">
			<geometry name="look" model="demo.plain" color="0.2 0.75 0.3 1" local="70 0 0 0 70 0 0 0 1 0 0 -10"/>
		</object>
		<object name="blue" local="1 0 0 0 1 0 0 0 1 512 405 -5">
			<geometry name="look" model="demo.plain" color="0.2 0.4 0.9 1" local="70 0 0 0 70 0 0 0 1 0 0 -10"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Slide the jellyfish along the drawn paths into the empty place until each colour stands in the frame of its colour." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
