<resources>
	<resource name="hint_ispy" type="resource_scene">
		<object name="beacon" motion="demo.beacon" local="1 0 0 0 1 0 0 0 1 0 0 -1">
			<geometry name="ring" model="demo.ui_marker" local="150 0 0 0 150 0 0 0 1 0 0 0"/>
			<geometry name="sparkle" model="demo.ui_sparkle" local="110 0 0 0 110 0 0 0 1 0 0 -0.5"/>
		</object>
	</resource>
</resources>
