<resources>
	<resource name="games_panel" type="resource_scene">
		<object name="goup" marker="*" collision="demo.square" local="1024 0 0 0 24 0 0 0 1 512 12 0"/>
		<object name="godown" marker="*" collision="demo.square" local="1024 0 0 0 120 0 0 0 1 512 60 0"/>
		<object name="inv_panel" motion="demo.bar" local="1 0 0 0 1 0 0 0 1 512 56 0">
			<geometry name="bar_back" model="demo.ui_panel" local="640 0 0 0 96 0 0 0 1 0 0 4"/>
			<object name="inv_panel_title" local="1 0 0 0 1 0 0 0 1 -290 30 0"/>
			<object name="clip_rect" collision="demo.square" local="580 0 0 0 80 0 0 0 1 0 0 0"/>
			<object name="strip" motion="demo.strip">
				<inventory name="slot_0" local="0.8 0 0 0 0.8 0 0 0 1 -245 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_1" local="0.8 0 0 0 0.8 0 0 0 1 -175 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_2" local="0.8 0 0 0 0.8 0 0 0 1 -105 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_3" local="0.8 0 0 0 0.8 0 0 0 1 -35 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_4" local="0.8 0 0 0 0.8 0 0 0 1 35 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_5" local="0.8 0 0 0 0.8 0 0 0 1 105 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_6" local="0.8 0 0 0 0.8 0 0 0 1 175 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_7" local="0.8 0 0 0 0.8 0 0 0 1 245 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_8" local="0.8 0 0 0 0.8 0 0 0 1 315 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
				<inventory name="slot_9" local="0.8 0 0 0 0.8 0 0 0 1 385 8 0">
					<text name="text" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -19 -76 -0.2"/>
					<geometry name="selection" model="demo.ui_slot" local="90 0 0 0 90 0 0 0 1 0 0 0.5"/>
				</inventory>
			</object>
		</object>
		<button name="moveleft" marker="*" model="controls.button" local="32 0 0 0 64 0 0 0 1 172 56 -1"/>
		<button name="moveright" marker="*" model="controls.button" local="32 0 0 0 64 0 0 0 1 852 56 -1"/>
		<geometry name="moveleft_arrow" model="demo.mg_arrow" local="0 28 0 -28 0 0 0 0 1 172 56 -2"/>
		<geometry name="moveright_arrow" model="demo.mg_arrow" local="0 -28 0 28 0 0 0 0 1 852 56 -2"/>
		<button_check name="lock_inv" marker="*" model="controls.check" local="28 0 0 0 28 0 0 0 1 890 56 -1"/>
		<geometry name="lock_inv_pin" model="demo.ui_pin" local="26 0 0 0 26 0 0 0 1 890 56 -2"/>
		<object name="hint_root" local="1 0 0 0 1 0 0 0 1 90 56 0">
			<button name="hint" marker="*" model="controls.button" local="120 0 0 0 44 0 0 0 1 0 0 0"/>
			<text name="hint_text" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\hint" local="1 0 0 0 1 0 0 0 1 -120 -20 -1"/>
			<object name="skip_root" motion="demo.mgame" color="1 1 1 0">
				<text name="skip_text" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\skip" visible="false" local="1 0 0 0 1 0 0 0 1 -120 -20 -1"/>
			</object>
			<object name="gauge" local="1 0 0 0 1 0 0 0 1 -56 28 -1">
				<object name="fill" motion="demo.gauge" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<geometry name="bar" model="demo.ui_gauge" local="112 0 0 0 6 0 0 0 1 56 0 0"/>
				</object>
			</object>
			<object name="animations" marker="*" local="1 0 0 0 1 0 0 0 1 0 74 0">
				<geometry name="cat_appear" model="demo.pic_cat_1" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_disappear" model="demo.pic_cat_0" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_in_idle_hard" model="demo.pic_cat_0" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_in_idle_soft" model="demo.pic_cat_0" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_out_idle_soft" model="demo.pic_cat_0" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_out_moth" model="demo.pic_cat_0" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
				<geometry name="cat_out_paw" model="demo.pic_cat_1" motion="demo.cat" visible="false" local="64 0 0 0 64 0 0 0 1 0 0 0"/>
			</object>
		</object>
		<object name="special" marker="*" local="1 0 0 0 1 0 0 0 1 960 130 0">
			<geometry name="special_lamp" model="demo.item_lamp" visible="false" local="48 0 0 0 48 0 0 0 1 0 0 0"/>
			<geometry name="special_shell" model="demo.item_shell" visible="false" local="48 0 0 0 48 0 0 0 1 0 56 0"/>
		</object>
		<button name="menu" marker="*" model="controls.button" local="100 0 0 0 36 0 0 0 1 966 742 0"/>
		<text name="menu_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\menu" local="1 0 0 0 1 0 0 0 1 846 722 -1"/>
		<diary_button name="note" marker="*" motion="demo.note" collision="demo.note" local="1 0 0 0 1 0 0 0 1 856 742 0">
			<geometry name="picture" model="demo.ui_button" local="100 0 0 0 36 0 0 0 1 0 0 0"/>
		</diary_button>
		<text name="note_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\note" local="1 0 0 0 1 0 0 0 1 736 722 -1"/>
		<button name="exit" marker="*" model="controls.button" local="100 0 0 0 36 0 0 0 1 636 742 0"/>
		<text name="exit_label" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\exit" local="1 0 0 0 1 0 0 0 1 516 722 -1"/>
		<object name="guide_root" marker="*">
		<button name="guide" marker="*" model="controls.button" local="100 0 0 0 36 0 0 0 1 746 742 0"/>
		<text name="guide_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="inventory\panel\guide" local="1 0 0 0 1 0 0 0 1 626 722 -1"/>
		</object>
		<object name="mgame_panel" motion="demo.mgame" local="1 0 0 0 1 0 0 0 1 512 700 0">
			<text name="mgame_text" marker="*" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 -200 -20 -1"/>
		</object>
		<object name="ispy_panel" marker="*" motion="demo.list" local="1 0 0 0 1 0 0 0 1 512 56 0">
			<geometry name="strip" model="demo.plain" color="0.08 0.1 0.17 1" local="640 0 0 0 96 0 0 0 1 0 0 -0.5"/>
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" local="640 0 0 0 3 0 0 0 1 0 46.5 -0.6"/>
			<object name="panels">
				<object name="field_1">
					<text name="ispy_text_1" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 -306 6 -1"/>
					<text name="ispy_text_2" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 -96 6 -1"/>
					<text name="ispy_text_3" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 114 6 -1"/>
					<text name="ispy_text_4" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 -306 -38 -1"/>
					<text name="ispy_text_5" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 -96 -38 -1"/>
					<text name="ispy_text_6" marker="*" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text="" local="0.8 0 0 0 0.8 0 0 0 1 114 -38 -1"/>
				</object>
			</object>
		</object>
	</resource>
</resources>
