<resources>
	<resource name="mgame_l10_coffin" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="lid" model="demo.plain" color="0.36 0.23 0.12 1" local="460 0 0 0 460 0 0 0 1 512 420 -5"/>
		<geometry name="gilding" model="demo.plain" motion="mg.glow" color="1 0.8 0.3 0" local="430 0 0 0 430 0 0 0 1 512 420 -6"/>
		<geometry name="1_1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 362 570 -505"/>
		<geometry name="1_2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 462 570 -506"/>
		<geometry name="1_3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 562 570 -507"/>
		<geometry name="1_4" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 662 570 -508"/>
		<geometry name="2_1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 362 470 -509"/>
		<geometry name="2_2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 462 470 -510"/>
		<geometry name="2_3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 562 470 -511"/>
		<geometry name="2_4" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 662 470 -512"/>
		<geometry name="3_1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 362 370 -513"/>
		<geometry name="3_2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 462 370 -514"/>
		<geometry name="3_3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 562 370 -515"/>
		<geometry name="3_4" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 662 370 -516"/>
		<geometry name="4_1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 362 270 -517"/>
		<geometry name="4_2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 462 270 -518"/>
		<geometry name="4_3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 562 270 -519"/>
		<geometry name="4_4" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="96 0 0 0 96 0 0 0 1 662 270 -520"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 930 160 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Click a piece to turn it a quarter. Turn every piece until the picture stands upright." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
