<resources>
	<resource name="window_difficulty" type="resource_scene">
		<object name="back" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="picture" model="demo.ui_window" local="480 0 0 0 320 0 0 0 1 0 0 0"/>
		</object>
		<text name="title" font_id="0" text_color="1 0.85 0.4 1" ignore_rect="true" text_id="demo\difficulty\title" local="1 0 0 0 1 0 0 0 1 300 505 -1"/>
		<button_radio name="easy" marker="*" model="controls.check" check="1" local="40 0 0 0 40 0 0 0 1 340 430 0"/>
		<text name="easy_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\difficulty\easy" local="1 0 0 0 1 0 0 0 1 380 420 -1"/>
		<button_radio name="medium" marker="*" model="controls.check" local="40 0 0 0 40 0 0 0 1 340 360 0"/>
		<text name="medium_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\difficulty\medium" local="1 0 0 0 1 0 0 0 1 380 350 -1"/>
		<button name="ok" marker="*" model="controls.button" local="120 0 0 0 40 0 0 0 1 512 270 0"/>
		<text name="ok_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\difficulty\ok" local="1 0 0 0 1 0 0 0 1 496 262 -1"/>
	</resource>
</resources>
