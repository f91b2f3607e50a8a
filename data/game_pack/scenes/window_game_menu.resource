<resources>
	<resource name="window_game_menu" type="resource_scene">
		<object name="back" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="picture" model="demo.ui_window" local="360 0 0 0 340 0 0 0 1 0 0 0"/>
		</object>
		<text name="title" font_id="0" text_color="1 0.85 0.4 1" ignore_rect="true" text_id="demo\game_menu\title" local="1 0 0 0 1 0 0 0 1 460 500 -1"/>
		<button name="game" marker="*" model="controls.button" local="240 0 0 0 44 0 0 0 1 512 430 0"/>
		<text name="game_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\game_menu\game" local="1 0 0 0 1 0 0 0 1 430 422 -1"/>
		<button name="options" marker="*" model="controls.button" local="240 0 0 0 44 0 0 0 1 512 370 0"/>
		<text name="options_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\game_menu\options" local="1 0 0 0 1 0 0 0 1 470 362 -1"/>
		<button name="exit" marker="*" model="controls.button" local="240 0 0 0 44 0 0 0 1 512 310 0"/>
		<text name="exit_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\game_menu\exit" local="1 0 0 0 1 0 0 0 1 460 302 -1"/>
	</resource>
</resources>
