<resources>
	<resource name="window_ok" type="resource_scene">
			<geometry name="border" model="controls.plain" color="0.85 0.66 0.19 1" local="488 0 0 0 388 0 0 0 1 512 364 0"/>
			<object name="back" motion="controls.menu" local="1 0 0 0 1 0 0 0 1 272 174 0">
				<geometry name="picture" model="controls.panel" local="480 0 0 0 380 0 0 0 1 0 0 0"/>
			</object>
			<text name="title" marker="*" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 312 480 0"/>
			<text name="message" marker="*" font_id="0" text_color="1 1 1 1" model="controls.block" alignment="ct" text="" local="1 0 0 0 1 0 0 0 1 312 365 0"/>
			<button name="ok" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 512 214 0"/>
			<text name="ok_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_ok" sort="1" local="1 0 0 0 1 0 0 0 1 392 194 0"/>
	</resource>
</resources>
