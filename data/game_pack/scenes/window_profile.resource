<resources>
	<resource name="window_profile" type="resource_scene">
			<geometry name="border" model="controls.plain" color="0.85 0.66 0.19 1" local="488 0 0 0 448 0 0 0 1 512 360 0"/>
			<object name="back" motion="controls.menu" local="1 0 0 0 1 0 0 0 1 272 140 0">
				<geometry name="picture" model="controls.panel" local="480 0 0 0 440 0 0 0 1 0 0 0"/>
			</object>
			<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text_id="profile_title" local="1 0 0 0 1 0 0 0 1 312 530 0"/>
			<object name="profile" marker="*">
				<button_menu name="user_text_0" model="controls.item" font_id="0" normal_font="0" selected_font="1" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.4 0.4 0.4 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 392 490 0">
					<geometry name="selection" model="controls.plate" color="1 1 1 0.5" local="240 0 0 0 40 0 0 0 1 0 0 0"/>
				</button_menu>
				<button_menu name="user_text_1" model="controls.item" font_id="0" normal_font="0" selected_font="1" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.4 0.4 0.4 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 392 440 0">
					<geometry name="selection" model="controls.plate" color="1 1 1 0.5" local="240 0 0 0 40 0 0 0 1 0 0 0"/>
				</button_menu>
				<button_menu name="user_text_2" model="controls.item" font_id="0" normal_font="0" selected_font="1" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.4 0.4 0.4 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 392 390 0">
					<geometry name="selection" model="controls.plate" color="1 1 1 0.5" local="240 0 0 0 40 0 0 0 1 0 0 0"/>
				</button_menu>
				<button_menu name="user_text_3" model="controls.item" font_id="0" normal_font="0" selected_font="1" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.4 0.4 0.4 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 392 340 0">
					<geometry name="selection" model="controls.plate" color="1 1 1 0.5" local="240 0 0 0 40 0 0 0 1 0 0 0"/>
				</button_menu>
			</object>
			<button name="create" marker="*" model="controls.button" local="124 0 0 0 40 0 0 0 1 368 270 0"/>
			<text name="create_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="profile_create" sort="1" local="1 0 0 0 1 0 0 0 1 248 250 0"/>
			<button name="delete" marker="*" model="controls.button" local="124 0 0 0 40 0 0 0 1 512 270 0"/>
			<text name="delete_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="profile_delete" sort="1" local="1 0 0 0 1 0 0 0 1 392 250 0"/>
			<button name="edit" marker="*" model="controls.button" local="124 0 0 0 40 0 0 0 1 656 270 0"/>
			<text name="edit_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="profile_rename" sort="1" local="1 0 0 0 1 0 0 0 1 536 250 0"/>
			<button name="ok" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 512 190 0"/>
			<text name="ok_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_ok" sort="1" local="1 0 0 0 1 0 0 0 1 392 170 0"/>
	</resource>
</resources>
