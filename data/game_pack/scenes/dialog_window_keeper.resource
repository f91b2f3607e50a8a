<resources>
	<resource name="dialog_window_keeper" type="resource_scene">
		<geometry name="keeper" model="demo.pic_keeper" motion="demo.speaker" local="180 0 0 0 180 0 0 0 1 130 150 0"/>
		<object name="cloud" local="1 0 0 0 1 0 0 0 1 600 150 0">
			<geometry name="back" model="demo.ui_window" local="600 0 0 0 150 0 0 0 1 0 0 0"/>
			<text name="text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" local="1 0 0 0 1 0 0 0 1 -270 20 -1"/>
		</object>
	</resource>
</resources>
