<resources>
	<resource name="mgame_l10_door" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="door" model="demo.plain" color="0.36 0.23 0.12 1" local="520 0 0 0 420 0 0 0 1 512 400 -5"/>
		<geometry name="track_0" model="demo.plain" color="0.12 0.1 0.08 1" local="18 0 0 0 190 0 0 0 1 332 370 -8"/>
		<geometry name="mark_0" model="demo.plain" color="0.85 0.66 0.19 1" local="16 0 0 0 8 0 0 0 1 384 430 -8"/>
		<geometry name="track_1" model="demo.plain" color="0.12 0.1 0.08 1" local="18 0 0 0 190 0 0 0 1 452 370 -8"/>
		<geometry name="mark_1" model="demo.plain" color="0.85 0.66 0.19 1" local="16 0 0 0 8 0 0 0 1 504 390 -8"/>
		<geometry name="track_2" model="demo.plain" color="0.12 0.1 0.08 1" local="18 0 0 0 190 0 0 0 1 572 370 -8"/>
		<geometry name="mark_2" model="demo.plain" color="0.85 0.66 0.19 1" local="16 0 0 0 8 0 0 0 1 624 350 -8"/>
		<geometry name="track_3" model="demo.plain" color="0.12 0.1 0.08 1" local="18 0 0 0 190 0 0 0 1 692 370 -8"/>
		<geometry name="mark_3" model="demo.plain" color="0.85 0.66 0.19 1" local="16 0 0 0 8 0 0 0 1 744 310 -8"/>
		<geometry name="slider_0" model="demo.ui_button_cell" motion="mg.slide" local="72 0 0 0 32 0 0 0 1 332 310 -10"/>
		<geometry name="slider_1" model="demo.ui_button_cell" motion="mg.slide" local="72 0 0 0 32 0 0 0 1 452 310 -10"/>
		<geometry name="slider_2" model="demo.ui_button_cell" motion="mg.slide" local="72 0 0 0 32 0 0 0 1 572 310 -10"/>
		<geometry name="slider_3" model="demo.ui_button_cell" motion="mg.slide" local="72 0 0 0 32 0 0 0 1 692 310 -10"/>
		<button name="up_0" collision="demo.square" local="56 0 0 0 56 0 0 0 1 332 520 -10">
			<geometry name="look" model="demo.mg_arrow" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="down_0" collision="demo.square" local="56 0 0 0 56 0 0 0 1 332 230 -10">
			<geometry name="look" model="demo.mg_arrow" local="-1 0 0 0 -1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="up_1" collision="demo.square" local="56 0 0 0 56 0 0 0 1 452 520 -10">
			<geometry name="look" model="demo.mg_arrow" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="down_1" collision="demo.square" local="56 0 0 0 56 0 0 0 1 452 230 -10">
			<geometry name="look" model="demo.mg_arrow" local="-1 0 0 0 -1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="up_2" collision="demo.square" local="56 0 0 0 56 0 0 0 1 572 520 -10">
			<geometry name="look" model="demo.mg_arrow" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="down_2" collision="demo.square" local="56 0 0 0 56 0 0 0 1 572 230 -10">
			<geometry name="look" model="demo.mg_arrow" local="-1 0 0 0 -1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="up_3" collision="demo.square" local="56 0 0 0 56 0 0 0 1 692 520 -10">
			<geometry name="look" model="demo.mg_arrow" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="down_3" collision="demo.square" local="56 0 0 0 56 0 0 0 1 692 230 -10">
			<geometry name="look" model="demo.mg_arrow" local="-1 0 0 0 -1 0 0 0 1 0 0 -1"/>
		</button>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 930 160 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Move the four sliders with their arrows until each stands at its brass mark. Some arrows also move a second slider the other way." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
