<resources>
	<resource name="active_area" type="resource_scene">
		<geometry name="sparkle" model="demo.ui_sparkle" motion="demo.marker" local="48 0 0 0 48 0 0 0 1 0 0 -1"/>
	</resource>
</resources>
