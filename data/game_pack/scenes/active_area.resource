<resources>
	<resource name="active_area" type="resource_scene">
		<object name="sparkle" motion="demo.marker" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 0 0 -1">
			<geometry name="picture" model="demo.ui_sparkle" local="48 0 0 0 48 0 0 0 1 0 0 0"/>
		</object>
	</resource>
</resources>
