<resources>
	<resource name="mgame_l30_banketka" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="rod_s1" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 220 0 0 0 1 220 360 0"/>
		<object name="end_sfera_1" local="1 0 0 0 1 0 0 0 1 220 420 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="82 0 0 0 82 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="70 0 0 0 70 0 0 0 1 0 0 -1"/>
		</object>
		<object name="sfera_1" motion="mg.three" collision="demo.square" local="70 0 0 0 70 0 0 0 1 220 300 -10">
			<geometry name="look" model="demo.plain" color="0.85 0.7 0.25 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="rod_s2" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 220 0 0 0 1 340 360 0"/>
		<object name="end_sfera_2" local="1 0 0 0 1 0 0 0 1 340 420 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="82 0 0 0 82 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="70 0 0 0 70 0 0 0 1 0 0 -1"/>
		</object>
		<object name="sfera_2" motion="mg.three" collision="demo.square" local="70 0 0 0 70 0 0 0 1 340 300 -10">
			<geometry name="look" model="demo.plain" color="0.85 0.7 0.25 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="rod_s3" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 220 0 0 0 1 460 360 0"/>
		<object name="end_sfera_3" local="1 0 0 0 1 0 0 0 1 460 420 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="82 0 0 0 82 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="70 0 0 0 70 0 0 0 1 0 0 -1"/>
		</object>
		<object name="sfera_3" motion="mg.three" collision="demo.square" local="70 0 0 0 70 0 0 0 1 460 300 -10">
			<geometry name="look" model="demo.plain" color="0.85 0.7 0.25 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="rod_l1" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 240 0 0 0 1 600 360 0"/>
		<object name="end_lenta_1" local="1 0 0 0 1 0 0 0 1 600 360 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="56 0 0 0 122 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="44 0 0 0 110 0 0 0 1 0 0 -1"/>
		</object>
		<object name="lenta_1" motion="mg.three" collision="demo.square" local="44 0 0 0 110 0 0 0 1 600 300 -10">
			<geometry name="look" model="demo.plain" color="0.8 0.2 0.25 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="rod_l2" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 240 0 0 0 1 720 360 0"/>
		<object name="end_lenta_2" local="1 0 0 0 1 0 0 0 1 720 300 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="56 0 0 0 122 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="44 0 0 0 110 0 0 0 1 0 0 -1"/>
		</object>
		<object name="lenta_2" motion="mg.three" collision="demo.square" local="44 0 0 0 110 0 0 0 1 720 300 -10">
			<geometry name="look" model="demo.plain" color="0.25 0.35 0.8 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<geometry name="rod_l3" model="demo.plain" color="0.3 0.22 0.15 1" local="12 0 0 0 240 0 0 0 1 840 360 0"/>
		<object name="end_lenta_3" local="1 0 0 0 1 0 0 0 1 840 420 -4">
			<geometry name="frame" model="demo.plain" color="0.92 0.9 0.82 1" local="56 0 0 0 122 0 0 0 1 0 0 0"/>
			<geometry name="hole" model="demo.plain" color="0.12 0.1 0.08 1" local="44 0 0 0 110 0 0 0 1 0 0 -1"/>
		</object>
		<object name="lenta_3" motion="mg.three" collision="demo.square" local="44 0 0 0 110 0 0 0 1 840 300 -10">
			<geometry name="look" model="demo.plain" color="0.25 0.7 0.35 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 925 158 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click the spheres and ribbons: each click moves a group to its next pose. Bring each one into its frame." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
