<resources>
	<resource name="mgame_l13_scales" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<object name="table" collision="demo.square" local="440 0 0 0 50 0 0 0 1 500 205 -5">
			<geometry name="top" model="demo.plain" color="0.55 0.38 0.22 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="edge" model="demo.plain" color="0.68 0.5 0.3 1" local="1 0 0 0 0.16 0 0 0 1 0 0.42 -0.5"/>
		</object>
		<object name="sink" collision="demo.square" local="170 0 0 0 170 0 0 0 1 170 380 -5">
			<geometry name="basin" model="demo.plain" color="0.62 0.66 0.7 1" local="1 0 0 0 0.42 0 0 0 1 0 -0.29 0"/>
			<geometry name="hollow" model="demo.plain" color="0.3 0.34 0.4 1" local="0.84 0 0 0 0.26 0 0 0 1 0 -0.23 -0.5"/>
			<geometry name="pipe" model="demo.plain" color="0.7 0.72 0.75 1" local="0.1 0 0 0 0.6 0 0 0 1 0.3 0.2 0"/>
			<geometry name="spout" model="demo.plain" color="0.7 0.72 0.75 1" local="0.4 0 0 0 0.1 0 0 0 1 0.15 0.45 0"/>
			<geometry name="drop" model="demo.plain" color="0.25 0.55 0.95 1" local="0.05 0 0 0 0.12 0 0 0 1 -0.02 0.3 0"/>
		</object>
		<object name="scales_1" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="base" model="demo.plain" color="0.45 0.35 0.2 1" local="130 0 0 0 16 0 0 0 1 815 208 -2"/>
			<geometry name="post" model="demo.plain" color="0.6 0.48 0.25 1" local="14 0 0 0 262 0 0 0 1 815 339 -2"/>
			<geometry name="beam" model="demo.plain" color="0.8 0.65 0.3 1" local="164.95 -41.127 0 2.419 9.703 0 0 0 1 815 470 -3"/>
			<geometry name="left_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 708.525 415.563 -3"/>
			<geometry name="left_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 756.525 415.563 -3"/>
			<geometry name="left_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 732.525 340.563 -3"/>
			<geometry name="right_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 873.475 374.437 -3"/>
			<geometry name="right_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 921.475 374.437 -3"/>
			<geometry name="right_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 897.475 299.437 -3"/>
			<geometry name="weight_1" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 311.437 -4"/>
			<geometry name="weight_2" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 327.437 -4"/>
			<geometry name="weight_3" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 343.437 -4"/>
			<geometry name="weight_4" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 359.437 -4"/>
			<object name="glass" local="1 0 0 0 1 0 0 0 1 732.525 412.563 -10">
				<geometry name="frame" model="demo.plain" color="0.78 0.86 0.92 1" local="86 0 0 0 136 0 0 0 1 0 0 1"/>
				<geometry name="inside" model="demo.plain" color="0.12 0.16 0.26 1" local="78 0 0 0 126 0 0 0 1 0 0 0.5"/>
				<geometry name="glass_water_1" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 25.2 0 0 0 1 0 -50.4 0"/>
				<geometry name="glass_water_2" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 50.4 0 0 0 1 0 -37.8 0"/>
				<geometry name="glass_water_3" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 75.6 0 0 0 1 0 -25.2 0"/>
			</object>
			<object name="calix" collision="demo.square" local="116 0 0 0 170 0 0 0 1 732.525 418.563 -6"/>
		</object>
		<object name="scales_2" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="base" model="demo.plain" color="0.45 0.35 0.2 1" local="130 0 0 0 16 0 0 0 1 815 208 -2"/>
			<geometry name="post" model="demo.plain" color="0.6 0.48 0.25 1" local="14 0 0 0 262 0 0 0 1 815 339 -2"/>
			<geometry name="beam" model="demo.plain" color="0.8 0.65 0.3 1" local="170 0 0 0 10 0 0 0 1 815 470 -3"/>
			<geometry name="left_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 706 395 -3"/>
			<geometry name="left_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 754 395 -3"/>
			<geometry name="left_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 730 320 -3"/>
			<geometry name="right_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 876 395 -3"/>
			<geometry name="right_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 924 395 -3"/>
			<geometry name="right_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 900 320 -3"/>
			<geometry name="weight_1" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 900 332 -4"/>
			<geometry name="weight_2" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 900 348 -4"/>
			<geometry name="weight_3" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 900 364 -4"/>
			<geometry name="weight_4" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 900 380 -4"/>
			<object name="glass" local="1 0 0 0 1 0 0 0 1 730 392 -10">
				<geometry name="frame" model="demo.plain" color="0.78 0.86 0.92 1" local="86 0 0 0 136 0 0 0 1 0 0 1"/>
				<geometry name="inside" model="demo.plain" color="0.12 0.16 0.26 1" local="78 0 0 0 126 0 0 0 1 0 0 0.5"/>
				<geometry name="glass_water_1" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 100.8 0 0 0 1 0 -12.6 0"/>
			</object>
			<object name="calix" collision="demo.square" local="116 0 0 0 170 0 0 0 1 730 398 -6"/>
		</object>
		<object name="scales_3" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="base" model="demo.plain" color="0.45 0.35 0.2 1" local="130 0 0 0 16 0 0 0 1 815 208 -2"/>
			<geometry name="post" model="demo.plain" color="0.6 0.48 0.25 1" local="14 0 0 0 262 0 0 0 1 815 339 -2"/>
			<geometry name="beam" model="demo.plain" color="0.8 0.65 0.3 1" local="164.95 41.127 0 -2.419 9.703 0 0 0 1 815 470 -3"/>
			<geometry name="left_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 708.525 374.437 -3"/>
			<geometry name="left_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 756.525 374.437 -3"/>
			<geometry name="left_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 732.525 299.437 -3"/>
			<geometry name="right_string_1" model="demo.plain" color="0.85 0.8 0.6 1" local="-48 -150 0 1.905 -0.61 0 0 0 1 873.475 415.563 -3"/>
			<geometry name="right_string_2" model="demo.plain" color="0.85 0.8 0.6 1" local="48 -150 0 1.905 0.61 0 0 0 1 921.475 415.563 -3"/>
			<geometry name="right_plate" model="demo.plain" color="0.8 0.65 0.3 1" local="104 0 0 0 8 0 0 0 1 897.475 340.563 -3"/>
			<geometry name="weight_1" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 352.563 -4"/>
			<geometry name="weight_2" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 368.563 -4"/>
			<geometry name="weight_3" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 384.563 -4"/>
			<geometry name="weight_4" model="demo.plain" color="0.35 0.35 0.38 1" local="34 0 0 0 14 0 0 0 1 897.475 400.563 -4"/>
			<object name="glass" local="1 0 0 0 1 0 0 0 1 732.525 371.437 -10">
				<geometry name="frame" model="demo.plain" color="0.78 0.86 0.92 1" local="86 0 0 0 136 0 0 0 1 0 0 1"/>
				<geometry name="inside" model="demo.plain" color="0.12 0.16 0.26 1" local="78 0 0 0 126 0 0 0 1 0 0 0.5"/>
				<geometry name="glass_water_1" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 126 0 0 0 1 0 0 0"/>
			</object>
			<object name="calix" collision="demo.square" local="116 0 0 0 170 0 0 0 1 732.525 377.437 -6"/>
		</object>
		<object name="glass_small_anim" motion="mg.glass" collision="mg.glass_small" local="1 0 0 0 1 0 0 0 1 430 277 -10">
			<geometry name="frame" model="demo.plain" color="0.78 0.86 0.92 1" local="66 0 0 0 94 0 0 0 1 0 0 1"/>
			<geometry name="inside" model="demo.plain" color="0.12 0.16 0.26 1" local="58 0 0 0 84 0 0 0 1 0 0 0.5"/>
			<object name="glass_water_1" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="58 0 0 0 28 0 0 0 1 0 -28 0"/>
			</object>
			<object name="glass_water_2" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="58 0 0 0 56 0 0 0 1 0 -14 0"/>
			</object>
			<object name="glass_water_3" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="58 0 0 0 84 0 0 0 1 0 0 0"/>
			</object>
			<object name="water" motion="mg.water" color="1 1 1 0">
				<geometry name="stream" model="demo.plain" color="0.25 0.55 0.95 1" local="12 0 0 0 90 0 0 0 1 -39 -3 -1"/>
			</object>
		</object>
		<object name="glass_big_anim" motion="mg.glass" collision="mg.glass_big" local="1 0 0 0 1 0 0 0 1 570 298 -10">
			<geometry name="frame" model="demo.plain" color="0.78 0.86 0.92 1" local="86 0 0 0 136 0 0 0 1 0 0 1"/>
			<geometry name="inside" model="demo.plain" color="0.12 0.16 0.26 1" local="78 0 0 0 126 0 0 0 1 0 0 0.5"/>
			<object name="glass_water_1" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 25.2 0 0 0 1 0 -50.4 0"/>
			</object>
			<object name="glass_water_2" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 50.4 0 0 0 1 0 -37.8 0"/>
			</object>
			<object name="glass_water_3" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 75.6 0 0 0 1 0 -25.2 0"/>
			</object>
			<object name="glass_water_4" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 100.8 0 0 0 1 0 -12.6 0"/>
			</object>
			<object name="glass_water_5" motion="demo.book" color="1 1 1 0">
				<geometry name="look" model="demo.plain" color="0.25 0.55 0.95 1" local="78 0 0 0 126 0 0 0 1 0 0 0"/>
			</object>
			<object name="water" motion="mg.water" color="1 1 1 0">
				<geometry name="stream" model="demo.plain" color="0.25 0.55 0.95 1" local="12 0 0 0 90 0 0 0 1 -49 18 -1"/>
			</object>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Weigh 4 units of water: carry a glass (3 or 5 units) with the pointer, pour it, fill or empty it at the sink, and put the big glass on the left pan." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
