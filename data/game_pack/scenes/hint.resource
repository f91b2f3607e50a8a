<resources>
	<resource name="hint" type="resource_scene">
		<object name="ring" motion="demo.marker" local="1 0 0 0 1 0 0 0 1 0 0 -1">
			<geometry name="picture" model="demo.ui_marker" local="96 0 0 0 96 0 0 0 1 0 0 0"/>
		</object>
	</resource>
</resources>
