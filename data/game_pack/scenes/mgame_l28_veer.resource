<resources>
	<resource name="mgame_l28_veer" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="pin" model="demo.plain" color="0.25 0.2 0.15 1" local="36 0 0 0 36 0 0 0 1 512 220 -30"/>
		<object name="l28_1" collision="mg.blade" local="1 0 0 0 1 0 0 0 1 512 220 -10">
			<geometry name="look" model="demo.plain" color="0.98 0.85 0.6 1" local="44 0 0 0 340 0 0 0 1 0 170 0"/>
			<geometry name="rib" model="demo.plain" color="0.3 0.2 0.12 1" local="6 0 0 0 300 0 0 0 1 0 160 -1"/>
		</object>
		<object name="l28_2" collision="mg.blade" local="1 0 0 0 1 0 0 0 1 512 220 -12">
			<geometry name="look" model="demo.plain" color="0.93 0.68 0.4 1" local="44 0 0 0 340 0 0 0 1 0 170 0"/>
			<geometry name="rib" model="demo.plain" color="0.3 0.2 0.12 1" local="6 0 0 0 300 0 0 0 1 0 160 -1"/>
		</object>
		<object name="l28_3" collision="mg.blade" local="1 0 0 0 1 0 0 0 1 512 220 -14">
			<geometry name="look" model="demo.plain" color="0.86 0.5 0.26 1" local="44 0 0 0 340 0 0 0 1 0 170 0"/>
			<geometry name="rib" model="demo.plain" color="0.3 0.2 0.12 1" local="6 0 0 0 300 0 0 0 1 0 160 -1"/>
		</object>
		<object name="l28_4" collision="mg.blade" local="1 0 0 0 1 0 0 0 1 512 220 -16">
			<geometry name="look" model="demo.plain" color="0.74 0.33 0.16 1" local="44 0 0 0 340 0 0 0 1 0 170 0"/>
			<geometry name="rib" model="demo.plain" color="0.3 0.2 0.12 1" local="6 0 0 0 300 0 0 0 1 0 160 -1"/>
		</object>
		<object name="l28_5" collision="mg.blade" local="1 0 0 0 1 0 0 0 1 512 220 -18">
			<geometry name="look" model="demo.plain" color="0.58 0.18 0.1 1" local="44 0 0 0 340 0 0 0 1 0 170 0"/>
			<geometry name="rib" model="demo.plain" color="0.3 0.2 0.12 1" local="6 0 0 0 300 0 0 0 1 0 160 -1"/>
		</object>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Drag the fan's blades into their order, from light to dark." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
