<resources>
	<resource name="hint" type="resource_scene">
		<geometry name="ring" model="demo.ui_marker" motion="demo.marker" local="96 0 0 0 96 0 0 0 1 0 0 -1"/>
	</resource>
</resources>
