<resources>
	<resource name="main_menu" type="resource_scene">
			<object name="back" motion="controls.menu" color="1 1 1 1" local="1 0 0 0 1 0 0 0 1 312 130 0">
				<geometry name="picture" model="controls.panel" local="400 0 0 0 520 0 0 0 1 0 0 0"/>
			</object>
			<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Kelvarin" local="1 0 0 0 1 0 0 0 1 312 590 0"/>
			<button_text name="welcome" marker="*" model="controls.line" font_id="0" normal_font="0" selected_font="0" normal_c="0.8 0.9 1 1" selected_c="1 1 1 1" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 312 540 0"/>
			<button_text name="start" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.5 0.5 0.5 1" alignment="cc" text_id="menu_start" local="1 0 0 0 1 0 0 0 1 392 460 0"/>
			<button_text name="credits" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.5 0.5 0.5 1" alignment="cc" text_id="menu_credits" local="1 0 0 0 1 0 0 0 1 392 405 0"/>
			<button_text name="option" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.5 0.5 0.5 1" alignment="cc" text_id="menu_options" local="1 0 0 0 1 0 0 0 1 392 350 0"/>
			<button_text name="profile" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.5 0.5 0.5 1" alignment="cc" text_id="menu_profile" local="1 0 0 0 1 0 0 0 1 392 295 0"/>
			<button_text name="exit" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" disabled_c="0.5 0.5 0.5 1" alignment="cc" text_id="menu_exit" local="1 0 0 0 1 0 0 0 1 392 240 0"/>
			<geometry name="wq_lock" marker="*" model="controls.plate" color="0.4 0.4 0.4 1" local="240 0 0 0 40 0 0 0 1 392 165 0"/>
			<button_text name="wq" marker="*" model="controls.item" font_id="0" normal_font="0" selected_font="0" normal_c="1 1 1 1" selected_c="1 0.85 0.4 1" alignment="cc" text_id="menu_extras" local="1 0 0 0 1 0 0 0 1 392 165 0"/>
	</resource>
</resources>
