<resources>
	<resource name="mgame_l23_spider" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="web" model="demo.plain" color="0.85 0.85 0.9 0.25" local="664 0 0 0 540 0 0 0 1 512 410 0"/>
		<object name="spider" local="1 0 0 0 1 0 0 0 1 512 420 -400">
			<object name="legs" motion="mg.legs" local="1 0 0 0 1 0 0 0 1 0 -40 -1">
				<geometry name="look" model="demo.plain" color="0.45 0.2 0.1 1" local="24 0 0 0 40 0 0 0 1 0 0 0"/>
			</object>
			<object name="body" motion="mg.spider" local="1 0 0 0 1 0 0 0 1 0 0 -2">
				<geometry name="look" model="demo.plain" color="0.15 0.1 0.1 1" local="70 0 0 0 70 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<object name="fly_1" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<object name="fly_2" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<object name="fly_3" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<object name="fly_4" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<object name="fly_5" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<object name="fly_6" local="1 0 0 0 1 0 0 0 1 -200 -200 -500">
			<object name="fly" motion="mg.buzz" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="look" model="demo.plain" color="0.1 0.1 0.1 1" local="24 0 0 0 24 0 0 0 1 0 0 0"/>
			</object>
			<geometry name="web" model="demo.plain" color="0.95 0.95 0.95 1" collision="demo.square" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click the caught flies in the order in which they were caught." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
