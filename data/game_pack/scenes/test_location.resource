<resources>
	<resource name="test_location" type="resource_scene">
		<geometry name="background" model="demo.bg_shore" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
	</resource>
</resources>
