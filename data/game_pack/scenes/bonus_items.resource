<resources>
	<resource name="bonus_items" type="resource_scene">
		<object name="frame" motion="demo.popup" local="1 0 0 0 1 0 0 0 1 860 640 0">
			<geometry name="back" model="demo.ui_window" local="280 0 0 0 70 0 0 0 1 0 0 0"/>
			<geometry name="shell" model="demo.item_shell" local="48 0 0 0 48 0 0 0 1 -104 0 -1"/>
		</object>
		<text name="text" motion="demo.popup" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 790 632 -2"/>
	</resource>
</resources>
