<resources>
	<resource name="wrong_click" type="resource_scene">
		<geometry name="cross" model="demo.ui_marker" motion="demo.window" color="1 0.2 0.2 0.8" local="160 0 0 0 160 0 0 0 1 512 384 0"/>
	</resource>
</resources>
