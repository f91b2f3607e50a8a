<resources>
	<resource name="loading_screen" type="resource_scene">
		<object name="background" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="picture" model="demo.bg_loading" local="1024 0 0 0 768 0 0 0 1 0 0 0"/>
		</object>
		<text name="title" font_id="0" text_color="1 0.9 0.55 1" ignore_rect="true" text_id="demo\loading\title" local="1 0 0 0 1 0 0 0 1 80 660 -1"/>
		<text name="loading" font_id="1" text_color="0.85 0.9 1 1" ignore_rect="true" text_id="demo\loading\text" local="1 0 0 0 1 0 0 0 1 80 80 -1"/>
	</resource>
</resources>
