<resources>
	<resource name="mgame_l09_map" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="socket_1" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 272 420 -5"/>
		<geometry name="socket_2" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 512 420 -5"/>
		<geometry name="socket_3" model="demo.ui_slot" local="184 0 0 0 184 0 0 0 1 752 420 -5"/>
		<geometry name="1" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 272 420 -10"/>
		<geometry name="2" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 512 420 -10"/>
		<geometry name="3" model="demo.mg_arrow" motion="mg.quarter" collision="demo.square" local="160 0 0 0 160 0 0 0 1 752 420 -10"/>
		<button name="b_info" marker="*" model="demo.ui_button" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="info_label" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="?" local="1 0 0 0 1 0 0 0 1 930 160 -40"/>
	</resource>
</resources>
