<resources>
	<resource name="window_yn" type="resource_scene">
			<geometry name="back" model="samples.quad" motion="controls.menu" color="0.15 0.15 0.25 0.9" local="400 0 0 0 200 0 0 0 1 312 284 0"/>
			<text name="title" marker="*" font_id="0" text_color="1 0.85 0.4 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 340 440 0"/>
			<text name="message" marker="*" font_id="0" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 340 390 0"/>
			<button name="yes" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 362 300 0"/>
			<button name="no" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 562 300 0"/>
	</resource>
</resources>
