<resources>
	<resource name="mgame_l16_castle" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="wall" model="demo.plain" color="0.45 0.42 0.38 1" local="560 0 0 0 440 0 0 0 1 512 420 0"/>
		<object name="yel" collision="demo.square" local="100 0 0 0 100 0 0 0 1 332 540 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.95 0.85 0.2 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="black" collision="demo.square" local="100 0 0 0 100 0 0 0 1 452 540 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.08 0.08 0.08 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="oran" collision="demo.square" local="100 0 0 0 100 0 0 0 1 572 540 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.95 0.55 0.15 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="green" collision="demo.square" local="100 0 0 0 100 0 0 0 1 692 540 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.25 0.7 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="brown" collision="demo.square" local="100 0 0 0 100 0 0 0 1 332 330 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.5 0.3 0.15 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="white" collision="demo.square" local="100 0 0 0 100 0 0 0 1 452 330 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.95 0.95 0.95 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="blue" collision="demo.square" local="100 0 0 0 100 0 0 0 1 572 330 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.2 0.35 0.9 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="red" collision="demo.square" local="100 0 0 0 100 0 0 0 1 692 330 -10">
			<geometry name="bright" model="demo.plain" color="1 1 0.7 1" local="1.16 0 0 0 1.16 0 0 0 1 0 0 1"/>
			<geometry name="look" model="demo.plain" color="0.85 0.15 0.15 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<object name="banana_1" local="1 0 0 0 1 0 0 0 1 332 462 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.85 0.2 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="banana_2" local="1 0 0 0 1 0 0 0 1 332 462 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.85 0.2 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="crow_1" local="1 0 0 0 1 0 0 0 1 452 462 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.08 0.08 0.08 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="crow_2" local="1 0 0 0 1 0 0 0 1 452 462 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.08 0.08 0.08 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="orange_1" local="1 0 0 0 1 0 0 0 1 572 462 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.55 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="orange_2" local="1 0 0 0 1 0 0 0 1 572 462 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.55 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="croco_1" local="1 0 0 0 1 0 0 0 1 692 462 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.25 0.7 0.3 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="croco_2" local="1 0 0 0 1 0 0 0 1 692 462 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.25 0.7 0.3 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="coffe_1" local="1 0 0 0 1 0 0 0 1 332 252 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.5 0.3 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="coffe_2" local="1 0 0 0 1 0 0 0 1 332 252 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.5 0.3 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="cloud_1" local="1 0 0 0 1 0 0 0 1 452 252 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.95 0.95 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="cloud_2" local="1 0 0 0 1 0 0 0 1 452 252 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.95 0.95 0.95 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="water_1" local="1 0 0 0 1 0 0 0 1 572 252 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.2 0.35 0.9 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="water_2" local="1 0 0 0 1 0 0 0 1 572 252 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.2 0.35 0.9 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="fire_1" local="1 0 0 0 1 0 0 0 1 692 252 -5">
			<geometry name="rim" model="demo.plain" color="0.75 0.15 0.1 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.85 0.15 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<object name="fire_2" local="1 0 0 0 1 0 0 0 1 692 252 -5">
			<geometry name="rim" model="demo.plain" color="0.2 0.85 0.3 1" local="40 0 0 0 40 0 0 0 1 0 0 0"/>
			<geometry name="gap" model="demo.plain" color="0.2 0.18 0.16 1" local="32 0 0 0 32 0 0 0 1 0 0 -0.5"/>
			<geometry name="tile" model="demo.plain" color="0.85 0.15 0.15 1" local="24 0 0 0 24 0 0 0 1 0 0 -1"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click two tiles to swap them. Each marker shows the tile that belongs above it, framed green once it stands there and red until then." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
