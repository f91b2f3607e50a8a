<resources>
	<resource name="wrong_click" type="resource_scene">
		<object name="cross" motion="demo.window" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="picture" model="demo.ui_marker" color="1 0.2 0.2 0.8" local="160 0 0 0 160 0 0 0 1 0 0 0"/>
		</object>
	</resource>
</resources>
