<resources>
	<resource name="dialog_window_keeper" type="resource_scene">
		<geometry name="keeper" model="demo.pic_keeper" motion="demo.speaker" sort="5" local="140 0 0 0 140 0 0 0 1 215 185 0"/>
		<object name="cloud" local="1 0 0 0 1 0 0 0 1 600 190 0">
			<geometry name="back" model="demo.ui_window" sort="5" local="600 0 0 0 130 0 0 0 1 0 0 0"/>
			<text name="text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" sort="5" local="1 0 0 0 1 0 0 0 1 -270 20 -1"/>
		</object>
	</resource>
</resources>
