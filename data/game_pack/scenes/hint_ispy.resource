<resources>
	<resource name="hint_ispy" type="resource_scene">
		<geometry name="sparkle" model="demo.ui_sparkle" motion="demo.marker" local="72 0 0 0 72 0 0 0 1 0 0 -1"/>
	</resource>
</resources>
