<resources>
	<resource name="window_yn" type="resource_scene">
			<geometry name="border" model="controls.plain" color="0.85 0.66 0.19 1" local="488 0 0 0 288 0 0 0 1 512 374 0"/>
			<object name="back" motion="controls.menu" local="1 0 0 0 1 0 0 0 1 272 234 0">
				<geometry name="picture" model="controls.panel" local="480 0 0 0 280 0 0 0 1 0 0 0"/>
			</object>
			<text name="title" marker="*" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 312 460 0"/>
			<text name="message" marker="*" font_id="0" text_color="1 1 1 1" model="controls.block" alignment="ct" text="" local="1 0 0 0 1 0 0 0 1 312 345 0"/>
			<button name="yes" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 432 284 0"/>
			<text name="yes_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_yes" sort="1" local="1 0 0 0 1 0 0 0 1 312 264 0"/>
			<button name="no" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 592 284 0"/>
			<text name="no_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_no" sort="1" local="1 0 0 0 1 0 0 0 1 472 264 0"/>
	</resource>
</resources>
