<resources>
	<resource name="active_area" type="resource_scene">
		<geometry name="sparkle" model="demo.ui_sparkle" motion="demo.marker" color="1 1 1 0" local="48 0 0 0 48 0 0 0 1 0 0 -1"/>
	</resource>
</resources>
