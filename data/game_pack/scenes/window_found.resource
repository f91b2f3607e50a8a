<resources>
	<resource name="window_found" type="resource_scene">
		<object name="back" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 424 -20">
			<geometry name="picture" marker="back" model="demo.ui_window" collision="demo.square" local="360 0 0 0 300 0 0 0 1 0 0 0"/>
		</object>
		<text name="title" font_id="0" text_color="1 0.85 0.4 1" ignore_rect="true" text_id="demo\found\title" local="1 0 0 0 1 0 0 0 1 440 530 -21"/>
		<object name="message" marker="*" font_id="1" local="1 0 0 0 1 0 0 0 1 512 440 -21"/>
		<button name="ok" marker="*" model="controls.button" local="120 0 0 0 40 0 0 0 1 512 316 -20.5"/>
		<text name="ok_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\found\ok" local="1 0 0 0 1 0 0 0 1 496 308 -21"/>
	</resource>
</resources>
